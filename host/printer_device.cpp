#include "host/printer_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "host/paper_png.h"
#include "host/printer_paper.h"

namespace vorelin {

namespace {

inline constexpr mode_t kNewFileMode = 0644;

// Closes the descriptor when it goes.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // False when closing reports an error (a write the system only now found failed).
    bool Close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

}  // namespace

PrinterFileCalls PrinterFileCalls::System() {
    return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
            [](int fd, const void* bytes, std::size_t count) { return ::write(fd, bytes, count); }};
}

PrinterDevice::PrinterDevice(std::filesystem::path dir, PrinterFileCalls calls)
    : dir_(std::move(dir)), calls_(std::move(calls)) {}

PrintOutcome PrinterDevice::Print(std::span<const std::uint8_t> job) {
    lastPicture_.clear();
    if (job.empty())
        return PrintOutcome::Printed;
    const PrintOutcome appended = Append(job);
    if (appended != PrintOutcome::Printed)
        return appended;
    const std::filesystem::path picture = NextPicturePath();
    if (!WritePaperPng(LayOutPaper(job), picture))
        return PrintOutcome::PictureFailed;
    lastPicture_ = picture;
    return PrintOutcome::Printed;
}

PrintOutcome PrinterDevice::Append(std::span<const std::uint8_t> job) {
    const std::filesystem::path path = dir_ / kPrinterFileName;
    // Non-blocking, so that a pipe nobody reads is refused at once instead of waiting for a
    // reader; appending only, so that nothing printed before is ever overwritten; never through
    // a link, so that a link planted as prn cannot take the jobs elsewhere.
    FileDescriptor file(calls_.open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC,
        kNewFileMode));
    if (file.Get() < 0) {
        // A directory, a pipe without a reader, or a link.
        if (errno == EISDIR || errno == ENXIO || errno == ELOOP)
            return PrintOutcome::NotAFile;
        return PrintOutcome::WriteFailed;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return PrintOutcome::WriteFailed;
    if (!S_ISREG(info.st_mode))
        return PrintOutcome::NotAFile;

    const off_t before = info.st_size;
    std::size_t written = 0;
    while (written < job.size()) {
        const ssize_t n = calls_.write(file.Get(), job.data() + written, job.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A part of a job would run into the next job's bytes: take it away again.
            if (::ftruncate(file.Get(), before) != 0) {
                // Nothing more can be done; what was there before is still in place.
            }
            return PrintOutcome::WriteFailed;
        }
        written += static_cast<std::size_t>(n);
    }
    if (!file.Close())
        return PrintOutcome::WriteFailed;
    return PrintOutcome::Printed;
}

std::filesystem::path PrinterDevice::NextPicturePath() const {
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "prn-%03d.png", n);
        std::filesystem::path candidate = dir_ / name;
        std::error_code error;
        // A dangling link counts as taken too.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            return candidate;
    }
}

}  // namespace vorelin
