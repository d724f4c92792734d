#pragma once

// Reading and replacing the program's files. A file is read through one descriptor, so that a
// file being replaced meanwhile gives one whole version; a file is replaced through a temporary
// file of a unique name, created exclusively beside it and renamed over it, so that a failed or
// interrupted write, a second copy of the program saving in the same directory or a link
// planted under a temporary name never destroys or redirects anything.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace vorelin {

// Why a file could not be read or written.
enum class FileFault {
    None,
    NotFound,
    NoAccess,  // permissions
    NoSpace,   // disk full or quota used up
    ReadOnly,  // a read-only file system
    NotAFile,  // a directory, a pipe, a device or a link where a file is wanted
    TooLarge,  // more than the reader takes
    IoError,
    Other,
};

// The FileFault of an errno value.
FileFault FileFaultOf(int errnoValue);
// The reason in English words, for the programs' messages on the terminal.
std::string_view FileFaultWords(FileFault error);

// The outcome of writing a file: true when it was written, else why not.
struct WriteOutcome {
    FileFault error = FileFault::None;
    // Implicit, so that a save reads as the question whether it succeeded.
    operator bool() const { return error == FileFault::None; }  // NOLINT(google-explicit-*)
};

// The system calls through which files are replaced; tests put failing ones in.
struct FileCalls {
    // As mkostemp(3) with O_CLOEXEC: fills in the pattern's XXXXXX, returns a descriptor or -1.
    std::function<int(char* pattern)> makeTemporary;
    // As write(2), fsync(2) and rename(2).
    std::function<ssize_t(int fd, const void* bytes, std::size_t count)> write;
    std::function<int(int fd)> fsync;
    std::function<int(const char* from, const char* to)> rename;
    static const FileCalls& System();
};

enum class ReadKind {
    RegularOnly,  // anything but a regular file is refused (NotAFile) without waiting on it
    AnyStream,    // pipes and devices are read too, in bounded pieces
};

// Reads the whole file, at most maxBytes of it: a longer one is refused with TooLarge (a
// regular file before anything is read). `bytes` holds the file on success.
FileFault ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes,
                        std::vector<std::uint8_t>& bytes, ReadKind kind = ReadKind::RegularOnly);
// Reads the first maxBytes of a regular file (all of a shorter one); its whole size in
// fileSize.
FileFault ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes,
                        std::vector<std::uint8_t>& bytes, std::uintmax_t& fileSize);

// Replaces the file at path by the bytes: a temporary file created exclusively beside it is
// written, synced and renamed over it. An existing file's permissions are kept; a new one gets
// 0666 less the umask. On failure path is left as it was and no temporary file remains.
WriteOutcome ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const FileCalls& calls = FileCalls::System());

// Renames from to the first of to, to.1, to.2, ... that does not exist, never replacing any
// file; the name it got in `given`.
FileFault RenameAside(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::filesystem::path& given);

}  // namespace vorelin
