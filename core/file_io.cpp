#include "core/file_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace vorelin {

namespace {

// Closes the descriptor when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closing can report a write the system only now found failed.
    int Close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

inline constexpr std::size_t kReadPiece = 64 * 1024;

int WriteAll(const FileCalls& calls, int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Makes a rename in the directory durable: a crash of the machine right after the save then
// finds the new file, not the old one or none.
void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::filesystem::path DirectoryOf(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

// The mode a new file gets from open(2) with 0666.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileFault FileFaultOf(int errnoValue) {
    switch (errnoValue) {
        case 0:
            return FileFault::None;
        case ENOENT:
        case ENOTDIR:
            return FileFault::NotFound;
        case EACCES:
        case EPERM:
            return FileFault::NoAccess;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileFault::NoSpace;
        case EROFS:
            return FileFault::ReadOnly;
        case EISDIR:
        case ENXIO:
        case ELOOP:
            return FileFault::NotAFile;
        case EIO:
            return FileFault::IoError;
        default:
            return FileFault::Other;
    }
}

std::string_view FileFaultWords(FileFault error) {
    switch (error) {
        case FileFault::None:
            return "no error";
        case FileFault::NotFound:
            return "no such file";
        case FileFault::NoAccess:
            return "permission denied";
        case FileFault::NoSpace:
            return "no space left on the disk";
        case FileFault::ReadOnly:
            return "read-only file system";
        case FileFault::NotAFile:
            return "not a regular file";
        case FileFault::TooLarge:
            return "file too large";
        case FileFault::IoError:
            return "input/output error";
        case FileFault::Other:
            break;
    }
    return "file system error";
}

const FileCalls& FileCalls::System() {
    static const FileCalls calls{
        [](char* pattern) { return ::mkostemp(pattern, O_CLOEXEC); },
        [](int fd, const void* bytes, std::size_t count) { return ::write(fd, bytes, count); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
    };
    return calls;
}

namespace {

enum class Overlong { Refused, Cut };

FileFault ReadBounded(const std::filesystem::path& path, std::size_t maxBytes,
                      std::vector<std::uint8_t>& bytes, ReadKind kind, Overlong overlong,
                      std::uintmax_t& fileSize) {
    bytes.clear();
    fileSize = 0;
    // Non-blocking, so that a pipe without a writer is refused (or found empty) at once.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return FileFaultOf(errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return FileFaultOf(errno);
    const bool regular = S_ISREG(info.st_mode);
    if (regular)
        fileSize = static_cast<std::uintmax_t>(info.st_size);
    if (!regular && kind == ReadKind::RegularOnly)
        return FileFault::NotAFile;
    if (regular && overlong == Overlong::Refused &&
        static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return FileFault::TooLarge;
    }
    if (!regular) {
        // A stream is read waiting, as a pipe is meant to be read.
        const int flags = ::fcntl(file.Get(), F_GETFL);
        if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
            return FileFaultOf(errno);
    }
    for (;;) {
        const std::size_t before = bytes.size();
        // One byte beyond the limit tells a file that is too long.
        const std::size_t limit = overlong == Overlong::Refused ? maxBytes + 1 : maxBytes;
        const std::size_t room = std::min(kReadPiece, limit - before);
        if (room == 0)
            return FileFault::None;
        bytes.resize(before + room);
        const ssize_t n = ::read(file.Get(), bytes.data() + before, room);
        if (n < 0 && errno == EINTR) {
            bytes.resize(before);
            continue;
        }
        if (n < 0) {
            const int error = errno;
            bytes.clear();
            return FileFaultOf(error);
        }
        bytes.resize(before + static_cast<std::size_t>(n));
        if (n == 0)
            return FileFault::None;
        if (bytes.size() > maxBytes) {
            bytes.clear();
            return FileFault::TooLarge;
        }
    }
}

}  // namespace

FileFault ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes,
                        std::vector<std::uint8_t>& bytes, ReadKind kind) {
    std::uintmax_t fileSize = 0;
    return ReadBounded(path, maxBytes, bytes, kind, Overlong::Refused, fileSize);
}

FileFault ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes,
                        std::vector<std::uint8_t>& bytes, std::uintmax_t& fileSize) {
    return ReadBounded(path, maxBytes, bytes, ReadKind::RegularOnly, Overlong::Cut, fileSize);
}

WriteOutcome ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const FileCalls& calls) {
    mode_t mode = NewFileMode();
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;

    // A hidden name that no library listing takes for a model or a macro.
    std::string pattern =
        (DirectoryOf(path) / ("." + path.filename().string() + ".XXXXXX")).string();
    Descriptor file(calls.makeTemporary(pattern.data()));
    if (file.Get() < 0)
        return {FileFaultOf(errno)};
    int error = ::fchmod(file.Get(), mode) == 0 ? 0 : errno;
    if (error == 0)
        error = WriteAll(calls, file.Get(), bytes);
    if (error == 0 && calls.fsync(file.Get()) != 0)
        error = errno;
    const int closeError = file.Close();
    if (error == 0)
        error = closeError;
    if (error == 0 && calls.rename(pattern.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(pattern.c_str());
        return {FileFaultOf(error)};
    }
    SyncDirectory(DirectoryOf(path));
    return {};
}

namespace {

// rename(2) that refuses an existing name (a link too) with EEXIST.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(__EMSCRIPTEN__)
    // The browser build's file system has neither renameat2 nor links; nothing but the program
    // itself writes into the page's directory, so a look before the rename decides.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
#else
    // renameat2's no-replace flag refuses an existing name, a link too, atomically.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#endif
}

}  // namespace

FileFault RenameAside(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::filesystem::path& given) {
    for (int n = 0;; ++n) {
        std::filesystem::path candidate = to;
        if (n > 0)
            candidate += "." + std::to_string(n);
        if (RenameNoReplace(from, candidate) == 0) {
            given = candidate;
            return FileFault::None;
        }
        if (errno == EINVAL) {
            // A file system without the flag: a hard link refuses an existing name as well.
            if (::link(from.c_str(), candidate.c_str()) == 0) {
                ::unlink(from.c_str());
                given = candidate;
                return FileFault::None;
            }
        }
        if (errno != EEXIST)
            return FileFaultOf(errno);
    }
}

}  // namespace vorelin
