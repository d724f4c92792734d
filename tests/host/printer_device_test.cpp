// The printer device: jobs appended to prn and never lost, a picture of each beside it, and a
// prn that is not a file or cannot be written reported instead of waited on or passed over.

#include "host/printer_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/png_reader.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

using Bytes = std::vector<std::uint8_t>;

class PrinterDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testing::FreshScratchDir("vorelin-prn-"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Prn() const { return dir_ / "prn"; }
    std::string ReadPrn() const { return testing::FileContents(Prn()); }
    void WritePrn(const std::string& bytes) const {
        std::ofstream(Prn(), std::ios::binary) << bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

    std::filesystem::path dir_;
};

// Every byte value, the line ends and escapes among them, as bit-image data carries them.
Bytes AllByteValues() {
    Bytes job = {'\r', '\n'};
    for (int b = 0; b < 256; ++b)
        job.push_back(static_cast<std::uint8_t>(b));
    job.insert(job.end(), {'J', 'O', 'B'});
    return job;
}

std::string AsString(const Bytes& b) {
    return {b.begin(), b.end()};
}

TEST_F(PrinterDeviceTest, JobsAreAppendedUnchangedWithAPictureEach) {
    WritePrn("earlier paper\r\n");
    PrinterDevice device(dir_);
    const Bytes first = AllByteValues();
    const Bytes second = {'\r', '\n', 'T', 'W', 'O', 26, 27};
    ASSERT_EQ(device.Print(first), PrintOutcome::Printed);
    EXPECT_EQ(device.LastPicture(), dir_ / "prn-001.png");
    ASSERT_EQ(device.Print(second), PrintOutcome::Printed);
    EXPECT_EQ(device.LastPicture(), dir_ / "prn-002.png");
    EXPECT_EQ(ReadPrn(), "earlier paper\r\n" + AsString(first) + AsString(second));

    // The picture is the job's own paper: a text line is 1/6 inch, so the second job, an empty
    // line and one of text, is 60 + 42 rows of 2976.
    const auto picture = ReadPngRgb(dir_ / "prn-002.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2976);
    EXPECT_EQ(picture->height, 102);

    // A picture name already taken is skipped; a gap is filled from the start.
    std::filesystem::remove(dir_ / "prn-001.png");
    std::ofstream(dir_ / "prn-003.png") << "x";
    ASSERT_EQ(device.Print(second), PrintOutcome::Printed);
    EXPECT_EQ(device.LastPicture(), dir_ / "prn-001.png");
    ASSERT_EQ(device.Print(second), PrintOutcome::Printed);
    EXPECT_EQ(device.LastPicture(), dir_ / "prn-004.png");
}

TEST_F(PrinterDeviceTest, ADirectoryAPipeNobodyReadsOrALinkIsRefusedAtOnce) {
    std::filesystem::create_directory(Prn());
    std::ofstream(Prn() / "inside") << "kept";
    PrinterDevice device(dir_);
    EXPECT_EQ(device.Print(AllByteValues()), PrintOutcome::NotAFile);
    EXPECT_TRUE(std::filesystem::is_directory(Prn()));
    EXPECT_TRUE(std::filesystem::exists(Prn() / "inside"));
    EXPECT_FALSE(Exists("prn-001.png"));

    std::filesystem::remove_all(Prn());
    ASSERT_EQ(::mkfifo(Prn().c_str(), 0644), 0);
    // With no reader the open fails at once instead of waiting for one.
    EXPECT_EQ(device.Print(AllByteValues()), PrintOutcome::NotAFile);
    // With a reader it is still not paper.
    const int reader = ::open(Prn().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(device.Print(AllByteValues()), PrintOutcome::NotAFile);
    char buffer[16];
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);
    ::close(reader);
    EXPECT_FALSE(Exists("prn-001.png"));

    // A link, to a file or to nowhere, takes no job to where it points.
    std::filesystem::remove(Prn());
    const std::filesystem::path elsewhere = dir_ / "elsewhere";
    std::ofstream(elsewhere) << "kept";
    for (const bool dangling : {false, true}) {
        std::filesystem::remove(Prn());
        std::filesystem::create_symlink(dangling ? dir_ / "nowhere" : elsewhere, Prn());
        EXPECT_EQ(device.Print(AllByteValues()), PrintOutcome::NotAFile) << dangling;
    }
    EXPECT_EQ(testing::FileContents(elsewhere), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere"));
    EXPECT_FALSE(Exists("prn-001.png"));
}

TEST_F(PrinterDeviceTest, AnUnwritablePrnIsReportedAndKept) {
    WritePrn("earlier");
    PrinterFileCalls calls = PrinterFileCalls::System();
    calls.open = [](const char*, int, mode_t) {
        errno = EACCES;
        return -1;
    };
    PrinterDevice device(dir_, calls);
    EXPECT_EQ(device.Print(AllByteValues()), PrintOutcome::WriteFailed);
    EXPECT_EQ(ReadPrn(), "earlier");
    EXPECT_FALSE(Exists("prn-001.png"));
}

TEST_F(PrinterDeviceTest, AWriteThatFailsHalfWayLeavesPrnAsItWas) {
    WritePrn("earlier job");
    // A disk that fills up after part of the job: the first write goes through halfway, the
    // next finds no room.
    int calls = 0;
    PrinterFileCalls fails = PrinterFileCalls::System();
    fails.write = [&calls](int fd, const void* bytes, std::size_t count) -> ssize_t {
        if (calls++ == 0)
            return ::write(fd, bytes, count / 2);
        errno = ENOSPC;
        return -1;
    };
    PrinterDevice device(dir_, fails);
    EXPECT_EQ(device.Print(AllByteValues()), PrintOutcome::WriteFailed);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ReadPrn(), "earlier job");
    EXPECT_FALSE(Exists("prn-001.png"));

    // The next job, with room again, follows the earlier one directly.
    PrinterDevice healthy(dir_);
    ASSERT_EQ(healthy.Print(Bytes{'\r', '\n'}), PrintOutcome::Printed);
    EXPECT_EQ(ReadPrn(), "earlier job\r\n");
}

TEST_F(PrinterDeviceTest, APictureNameTakenByAnythingIsSkipped) {
    for (int n = 1; n <= 2; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "prn-%03d.png", n);
        std::filesystem::create_directory(dir_ / name);
    }
    std::filesystem::create_symlink(dir_ / "nowhere", dir_ / "prn-003.png");
    PrinterDevice device(dir_);
    ASSERT_EQ(device.Print(Bytes{'o', 'k'}), PrintOutcome::Printed);
    EXPECT_EQ(device.LastPicture(), dir_ / "prn-004.png");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "prn-001.png"));
}

TEST_F(PrinterDeviceTest, APictureThatCannotBeWrittenIsReportedWithTheJobKept) {
    // A directory whose path leaves room for "prn" but not for "prn-001.png" within the
    // system's path limit: the job is appended, its picture cannot be created.
    const std::size_t limit = PATH_MAX - 1;
    std::filesystem::path deep = dir_;
    while (deep.native().size() + 1 + 200 < limit - 8)
        deep /= std::string(200, 'd');
    deep /= std::string(limit - 8 - deep.native().size() - 1, 'e');
    ASSERT_EQ(deep.native().size(), limit - 8);
    std::filesystem::create_directories(deep);
    PrinterDevice device(deep);
    EXPECT_EQ(device.Print(AllByteValues()), PrintOutcome::PictureFailed);
    EXPECT_EQ(testing::FileContents(deep / "prn"), AsString(AllByteValues()));
    EXPECT_TRUE(device.LastPicture().empty());
}

}  // namespace
}  // namespace vorelin
