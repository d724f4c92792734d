#pragma once

// The printer of this program: the file `prn` in the working directory, to which every report
// is appended as one job, as paper accumulates in a printer, with a picture of the job's paper
// written beside it as prn-NNN.png (NNN the first free number from 001).
//
// Earlier jobs are never touched: the file is opened for appending only, and a job whose write
// fails is cut off again, so prn holds whole jobs only. A prn that is not a regular file
// (a directory, a pipe, a device, a link) is refused without waiting on it.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace vorelin {

inline constexpr char kPrinterFileName[] = "prn";

enum class PrintOutcome {
    Printed,        // the job is in prn and its picture beside it
    NotAFile,       // prn is a directory, a pipe, a device or a link: nothing written
    WriteFailed,    // prn could not be opened or written: it holds what it held before
    PictureFailed,  // the job is in prn, but its picture could not be written
};

// The system calls through which the device reaches prn; tests put failing ones in.
struct PrinterFileCalls {
    // As open(2): a descriptor, or -1 with errno set.
    std::function<int(const char* path, int flags, mode_t mode)> open;
    // As write(2).
    std::function<ssize_t(int fd, const void* bytes, std::size_t count)> write;
    static PrinterFileCalls System();
};

class PrinterDevice {
  public:
    explicit PrinterDevice(std::filesystem::path dir,
                           PrinterFileCalls calls = PrinterFileCalls::System());

    // Appends the job to prn and writes its picture. An empty job prints nothing.
    PrintOutcome Print(std::span<const std::uint8_t> job);

    // The picture the last printed job got.
    const std::filesystem::path& LastPicture() const { return lastPicture_; }

  private:
    PrintOutcome Append(std::span<const std::uint8_t> job);
    std::filesystem::path NextPicturePath() const;

    std::filesystem::path dir_;
    PrinterFileCalls calls_;
    std::filesystem::path lastPicture_;
};

}  // namespace vorelin
