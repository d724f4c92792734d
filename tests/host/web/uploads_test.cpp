/*
 * Drives StoreUpload against a scratch directory that stands for the library, checking both the
 * message it returns and the files it leaves. Uploads are named by LibraryNameForUpload; a text
 * model ends up as a binary model file, while model and macro files keep their bytes. Data that
 * does not parse is refused with nothing written, and a replaced model stays under a name ending
 * in a tilde.
 */
#include "host/web/uploads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/library_files.h"
#include "core/structure_file.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/text_models.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened reads as no bytes, so a missing library file shows as a mismatch
// with the expected content.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

class UploadsTest : public ::testing::Test {
  protected:
    void TearDown() override { testing::RemoveScratchDir(dir_); }
    // The directory's names after an upload: nothing but what was stored stays behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives entries in no fixed order; sorting lets a test compare the
        // whole list.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_ = testing::FreshScratchDir("vorelin_uploads_");
};

TEST(UploadNames, BecomeShortLowerCaseLibraryNames) {
    // Directories are cut at either kind of slash, spaces dropped and the stem held to eight
    // characters, so averyverylongname becomes averyver. A stem with nothing usable left becomes
    // model, and an extension other than .mac ends as .mod.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Servo.MOD", "servo.mod"},
        {"My Model.txt", "mymodel.mod"},
        {"averyverylongname.mac", "averyver.mac"},
        {"../../etc/passwd", "passwd.mod"},
        {"C:\\models\\loop_1.mod", "loop_1.mod"},
        {"Схема.mod", "model.mod"},
        {".mac", "model.mac"},
        {"feedback", "feedback.mod"},
    };
    for (const auto& [upload, name] : cases)
        EXPECT_EQ(LibraryNameForUpload(upload), name) << upload;
}

TEST_F(UploadsTest, ModelFilesAndTextModelsGoIntoTheModelLibrary) {
    const SchemeModel model = testing::Model(testing::kFeedback);
    ASSERT_TRUE(SaveStructure(model, dir_ / "source.bin"));
    const Bytes modelFile = ReadBytes(dir_ / "source.bin");
    // The reference file shares the directory with the uploads, so it has to go before Names() is
    // checked at the end.
    fs::remove(dir_ / "source.bin");

    EXPECT_EQ(StoreUpload(dir_, "Loop.mod", modelFile), "В библиотеке: loop.mod");
    EXPECT_EQ(ReadBytes(dir_ / "loop.mod"), modelFile);

    EXPECT_EQ(StoreUpload(dir_, "loop2.txt", BytesOf(testing::kFeedback)),
              "В библиотеке: loop2.mod");
    // Both uploads come from the same text, so the converted file must match, byte for byte, what
    // SaveStructure wrote.
    EXPECT_EQ(ReadBytes(dir_ / "loop2.mod"), modelFile);
    EXPECT_EQ(Names(), (std::vector<std::string>{"loop.mod", "loop2.mod"}));
}

TEST_F(UploadsTest, AMacroFileGoesIntoTheMacroLibraryAsItIs) {
    EquivalentTF tf{};
    // Coefficients start at index 1 with the highest power first, so this is 2 / (p + 5).
    tf.Num[1] = 2;
    tf.Den[1] = 1;
    tf.Den[2] = 5;
    tf.DenDeg = 1;
    ASSERT_TRUE(SaveMacroFile(tf, dir_ / "source.bin"));
    const Bytes macroFile = ReadBytes(dir_ / "source.bin");
    fs::remove(dir_ / "source.bin");
    EXPECT_EQ(StoreUpload(dir_, "lag.mac", macroFile), "В библиотеке: lag.mac");
    EXPECT_EQ(ReadBytes(dir_ / "lag.mac"), macroFile);
}

TEST_F(UploadsTest, WhatDoesNotReadAsItsKindIsRefusedAndLeavesNothing) {
    const Bytes garbage = BytesOf("not a model at all");
    EXPECT_EQ(StoreUpload(dir_, "bad.mod", garbage), "bad.mod: не файл модели");
    EXPECT_EQ(StoreUpload(dir_, "bad.mac", garbage), "bad.mac: не файл макроблока (42 числа)");
    const std::string refusal = StoreUpload(dir_, "bad.txt", BytesOf("input A0\nblock A0 Z9\n"));
    EXPECT_TRUE(refusal.starts_with("bad.txt, строка 2: ")) << refusal;
    EXPECT_TRUE(Names().empty());
}

TEST_F(UploadsTest, AnEnglishPageIsToldInEnglish) {
    const Bytes garbage = BytesOf("not a model at all");
    EXPECT_EQ(StoreUpload(dir_, "bad.mod", garbage, Language::English),
              "bad.mod: not a model file");
    EXPECT_EQ(StoreUpload(dir_, "bad.mac", garbage, Language::English),
              "bad.mac: not a macro file (42 numbers)");
    const std::string refusal =
        StoreUpload(dir_, "bad.txt", BytesOf("input A0\nblock A0 Z9\n"), Language::English);
    EXPECT_TRUE(refusal.starts_with("bad.txt, line 2: ")) << refusal;
    EXPECT_EQ(StoreUpload(dir_, "loop.txt", BytesOf(testing::kFeedback), Language::English),
              "In the library: loop.mod");
}

TEST_F(UploadsTest, AModelOfTheSameNameIsKeptBesideTheNewOne) {
    ASSERT_EQ(StoreUpload(dir_, "m.txt", BytesOf(testing::kFeedback)), "В библиотеке: m.mod");
    // Read before the second upload, which puts another model under this name.
    const Bytes first = ReadBytes(dir_ / "m.mod");
    ASSERT_EQ(StoreUpload(dir_, "m.txt",
                          BytesOf("input A0\noutput B0\nblock A0 B0 linear num 3 den 1\n")),
              "В библиотеке: m.mod");
    EXPECT_EQ(ReadBytes(dir_ / "m.mod~"), first);
    SchemeModel loaded{};
    ASSERT_EQ(LoadStructure(loaded, dir_ / "m.mod"), LoadStatus::Loaded);
    // The second text has a single block, so this count checks that m.mod now holds the new model.
    EXPECT_EQ(loaded.BlockCount, 1);
}

}  // namespace
}  // namespace vorelin
