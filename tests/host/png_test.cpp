/*
 * Writes display frames as PNG files and reads them back in two ways: ReadDisplayPng returns
 * palette indices, ReadPngRgb the final colours. Frames that contradict themselves, damaged files
 * and a picture without a palette must be refused with a false or empty result. Each test works in
 * its own scratch folder, which is removed afterwards.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/png_reader.h"
#include "host/png_writer.h"
#include "tests/host/fake_display.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

class PngTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testing::FreshScratchDir("vorelin_png_"); }
    void TearDown() override { testing::RemoveScratchDir(dir_); }

    std::filesystem::path dir_;
};

DisplayFrame PatternFrame(int width, int height) {
    DisplayFrame frame;
    frame.width = width;
    frame.height = height;
    frame.palette = testing::StandardPalette();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The remainder keeps each index within the 16 colours, and x / 5 breaks up the
            // regular steps so that shifted pixels or rows show up. At x = 5, y = 2 it is (35 + 6
            // + 1) % 16 = 10.
            frame.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 3 + x / 5) % 16));
        }
    }
    return frame;
}

TEST_F(PngTest, EveryPixelAndColourSurvivesTheRoundTrip) {
    // Odd widths leave a half-filled last byte in each packed row.
    for (const auto& [width, height] : {std::pair{640, 350}, {3, 2}, {1, 1}, {17, 5}}) {
        const DisplayFrame frame = PatternFrame(width, height);
        // All sizes share one name, so each later round also checks that an existing file is
        // replaced.
        const auto path = dir_ / "frame.png";
        ASSERT_TRUE(WriteDisplayPng(frame, path)) << width << "x" << height;

        const auto indexed = ReadDisplayPng(path);
        ASSERT_TRUE(indexed);
        EXPECT_EQ(indexed->width, width);
        EXPECT_EQ(indexed->height, height);
        EXPECT_EQ(indexed->pixels, frame.pixels);
        EXPECT_EQ(indexed->palette, frame.palette);

        const auto rgb = ReadPngRgb(path);
        ASSERT_TRUE(rgb);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(rgb->pixels.size(), frame.pixels.size());
        for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
            ASSERT_EQ(rgb->pixels[i], frame.palette[frame.pixels[i]]) << "pixel " << i;
        }
    }
}

TEST_F(PngTest, InconsistentFramesAreRefusedAndLeaveNoFile) {
    DisplayFrame empty;
    DisplayFrame shortOfPixels = PatternFrame(4, 4);
    shortOfPixels.pixels.pop_back();
    DisplayFrame badIndex = PatternFrame(4, 4);
    // The palette has 16 entries, so 15 is the last valid index.
    badIndex.pixels[5] = 16;
    for (const DisplayFrame* frame : {&empty, &shortOfPixels, &badIndex}) {
        const auto path = dir_ / "bad.png";
        EXPECT_FALSE(WriteDisplayPng(*frame, path));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // This frame is valid; the write fails because the folder does not exist.
    EXPECT_FALSE(WriteDisplayPng(PatternFrame(2, 2), dir_ / "missing" / "x.png"));
}

TEST_F(PngTest, ReadersRefuseWhatTheyCannotRead) {
    const auto notPng = dir_ / "not.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // readers open it.
    std::ofstream(notPng) << "plain text, not a picture";
    const auto truncated = dir_ / "truncated.png";
    ASSERT_TRUE(WriteDisplayPng(PatternFrame(64, 64), truncated));
    // The first half still begins like a proper PNG, so the damage shows up only further into the
    // file.
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) / 2);

    for (const auto& path : {dir_ / "absent.png", notPng, truncated}) {
        EXPECT_FALSE(ReadPngRgb(path)) << path;
        EXPECT_FALSE(ReadDisplayPng(path)) << path;
    }
}

TEST_F(PngTest, ATrueColourPngReadsAsRgbButNotAsIndices) {
    const unsigned char rgb[2 * 3] = {10, 20, 30, 200, 100, 0};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGB;
    const auto path = dir_ / "rgb.png";
    // A row stride of 0 lets libpng work it out from the width: 2 pixels of 3 bytes.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb, 0, nullptr));

    EXPECT_FALSE(ReadDisplayPng(path));
    const auto read = ReadPngRgb(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->At(0, 0), (Rgb{10, 20, 30}));
    EXPECT_EQ(read->At(1, 0), (Rgb{200, 100, 0}));
}

}  // namespace
}  // namespace vorelin
