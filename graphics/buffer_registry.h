#pragma once

// Commands refer to images, fonts and sprites by a 32-bit handle carried in two parameter
// words; the registry maps handles to the memory they stand for. Callers keep registered memory
// alive until they release its handle.

#include <cstdint>
#include <span>
#include <unordered_map>

namespace vorelin {

class BufferRegistry {
  public:
    std::uint32_t Add(std::span<std::uint8_t> bytes);
    std::uint32_t AddReadOnly(std::span<const std::uint8_t> bytes);
    // Forgets a writable buffer; read-only ones stay.
    void Remove(std::uint32_t handle);

    // Empty when the handle is unknown.
    std::span<const std::uint8_t> Readable(std::uint32_t handle) const;
    // Empty when the handle is unknown or read-only.
    std::span<std::uint8_t> Writable(std::uint32_t handle) const;

  private:
    struct Entry {
        std::uint8_t* writable = nullptr;
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
    };
    std::uint32_t Insert(Entry entry);

    std::unordered_map<std::uint32_t, Entry> entries_;
    std::uint32_t next_ = 1;
};

}  // namespace vorelin
