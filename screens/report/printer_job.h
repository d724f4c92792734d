#pragma once

// The bytes of one printer report as they are sent: text in code page 866, every line ended by
// carriage return and line feed, control sequences and bit-image data passed as they are.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vorelin {

class PrinterJob {
  public:
    // Ends the line: carriage return, line feed.
    void EndLine() { Bytes({13, 10}); }
    void Text(std::string_view cp866Text) {
        bytes_.insert(bytes_.end(), cp866Text.begin(), cp866Text.end());
    }
    void TextLine(std::string_view cp866Text) {
        Text(cp866Text);
        EndLine();
    }
    void Byte(std::uint8_t byte) { bytes_.push_back(byte); }
    void Bytes(std::initializer_list<std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

    const std::vector<std::uint8_t>& Sent() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace vorelin
