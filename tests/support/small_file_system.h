#pragma once

// A file system of 64 KB of its own (tmpfs), to fill up or to make read-only, for tests of
// full disks and read-only directories as the program meets them. Mounting needs root; where
// it cannot be done, Mounted() is false and the test skips.
//
//   testing::SmallFileSystem fs;
//   if (!fs.Mounted()) GTEST_SKIP() << fs.WhyNot();
//   ... fs.Fill(); ... fs.MakeReadOnly(); ...

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace vorelin::testing {

class SmallFileSystem {
  public:
    SmallFileSystem() : dir_(FreshScratchDir("vorelin-smallfs-")) {
        if (::geteuid() != 0) {
            whyNot_ = "needs root to mount a small file system";
        } else if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
            whyNot_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
        } else {
            mounted_ = true;
        }
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(dir_.c_str(), MNT_DETACH);
        RemoveScratchDir(dir_);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& WhyNot() const { return whyNot_; }
    const std::filesystem::path& Dir() const { return dir_; }

    // Takes every free block with the file "filler", so that the next write finds the disk
    // full.
    void Fill() const {
        const int fd = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::vector<char> block(512, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2) {
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        ::close(fd);
    }
    // Frees what Fill took.
    void Empty() const { std::filesystem::remove(dir_ / "filler"); }

    // From now on nothing can be written there (EROFS).
    bool MakeReadOnly() const {
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }

  private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    std::string whyNot_;
};

}  // namespace vorelin::testing
