/*
 * Moves sequences of reals between memory and headerless files, packing or unpacking six bytes per
 * value. Reading checks the size first, then loads the wanted bytes in one go and decodes them.
 * Writing encodes everything in memory, writes and flushes a temporary file, renames it over the
 * target and finally flushes the directory; that order is what protects the earlier file.
 */
#include "core/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/real6.h"

namespace vorelin {

namespace {

// Writes every byte, retrying after interruptions and short writes.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that makes no progress counts as failure, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename in the directory durable: a crash of the machine right after the save then
// finds the new file, not the old one or none.
void SyncDirectoryOf(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    // A bare file name has an empty parent path, which stands for the current directory.
    if (dir.empty())
        dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is not reported: the rename has already taken place, so the save itself stands.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::vector<double>> ReadRealRecords(const std::filesystem::path& path,
                                                   std::size_t maxRecords) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size % kRecordBytes != 0)
        return std::nullopt;
    // The minimum is taken in the wide type, before narrowing to size_t.
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uintmax_t>(size / kRecordBytes, maxRecords));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<char> bytes(count * kRecordBytes);
    // A file that shrank since its size was taken makes the read fail instead of yielding partly
    // filled records.
    if (count > 0 && !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;

    std::vector<double> records;
    records.reserve(count);
    for (std::size_t at = 0; at < bytes.size(); at += kRecordBytes) {
        Real6Bytes r{};
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = static_cast<std::uint8_t>(bytes[at + i]);
        records.push_back(FromReal6(r));
    }
    return records;
}

bool WriteRealRecords(const std::filesystem::path& path, std::span<const double> records) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(records.size() * kRecordBytes);
    for (const double v : records) {
        const Real6Bytes r = ToReal6(v);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }

    std::filesystem::path temporary = path;
    // The suffix is appended to the whole name, so x.mod becomes x.mod.tmp in the same directory,
    // where a rename can replace the target in one step.
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes);
    // The calls stand left of && so that they run even after a failed write; otherwise the
    // descriptor would stay open. Flushing before the rename keeps the target name from pointing
    // at data not yet on disk.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temporary, path, ec);
        ok = !ec;
        if (ok)
            SyncDirectoryOf(path);
    }
    if (!ok)
        std::filesystem::remove(temporary, ec);
    return ok;
}

}  // namespace vorelin
