// vorelin-cli prints: a printer stream as continuous paper cut into A4 pages, each page a PNG
// and all of them one PDF.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/png_reader.h"
#include "tests/tools/cli/cli_fixture.h"

namespace vorelin {
namespace {

using CliPrintsTest = testing::CliFixture;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(CliPrintsTest, AStreamBecomesA4PagesAndOnePdf) {
    // 150 text lines at 1/6 inch, 64 to a page between the margins: three pages.
    std::string stream;
    for (int i = 0; i < 150; ++i)
        stream += "line " + std::to_string(i) + "\r\n";
    // A band of bit-image data holding line ends and escapes, cut off by the end of the stream.
    stream += std::string(
        "\x1b"
        "A\x08\x1bL\x80\x02\r\n\x1b\x0a",
        10);
    const std::string prn = Write("prn", stream);
    ASSERT_EQ(Run({"prints", prn, Path("out")}), 0) << err_.str();
    const std::filesystem::path out = dir_ / "out";
    EXPECT_EQ(out_.str(), (out / "page-001.png").string() + "\n" + (out / "page-002.png").string() +
                              "\n" + (out / "page-003.png").string() + "\n" +
                              (out / "prints.pdf").string() + "\n");
    for (const char* page : {"page-001.png", "page-003.png"}) {
        const auto picture = ReadPngRgb(out / page);
        ASSERT_TRUE(picture) << page;
        EXPECT_EQ(picture->width, 2976);
        EXPECT_EQ(picture->height, 4209);
    }
    const std::string pdf = Read((out / "prints.pdf").string());
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(Count(pdf, "/Type /Page "), 3);
    EXPECT_FALSE(std::filesystem::exists(out / "page-004.png"));
}

TEST_F(CliPrintsTest, AMissingStreamOrAnUnmakeableDirectoryIsRefused) {
    EXPECT_EQ(Run({"prints", Path("none"), Path("out")}), 2);
    EXPECT_NE(err_.str().find("none"), std::string::npos);
    const std::string prn = Write("prn", "x\r\n");
    const std::string blocked = Write("blocked", "a file");
    EXPECT_EQ(Run({"prints", prn, blocked}), 2);
    EXPECT_EQ(Run({"prints", prn}), 2);
    EXPECT_NE(err_.str().find("usage"), std::string::npos);
}

// A second run into the same directory would leave the first run's later pages beside its own:
// the directory is refused and its pages stay as they were.
TEST_F(CliPrintsTest, ADirectoryHoldingEarlierPagesIsRefused) {
    std::string longer;
    for (int i = 0; i < 150; ++i)
        longer += "line\r\n";
    ASSERT_EQ(Run({"prints", Write("prn", longer), Path("out")}), 0) << err_.str();
    const std::string third = Read(Path("out/page-003.png"));
    EXPECT_EQ(Run({"prints", Write("short", "x\r\n"), Path("out")}), 2);
    EXPECT_NE(err_.str().find("holds pages printed before"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Read(Path("out/page-003.png")), third);
    std::filesystem::create_directory(Path("empty"));
    std::ofstream(Path("empty/notes.txt")) << "other files do not matter";
    EXPECT_EQ(Run({"prints", Write("short", "x\r\n"), Path("empty")}), 0) << err_.str();
}

}  // namespace
}  // namespace vorelin
