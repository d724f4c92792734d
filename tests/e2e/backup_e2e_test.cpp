// The way back from the editors' destructive keys, from the person's side: F9 clears the
// scheme, F4 overwrites a library file, F3 loads over an edited scheme, and Ctrl+Z brings the
// model as it was back once; an overwritten file stays beside the new one as NAME.mod~.

#include <gtest/gtest.h>

#include <string>

#include "core/structure_file.h"
#include "core/text_model.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/text_models.h"

namespace vorelin {
namespace {

using testing::kFeedback;
using testing::Model;

// Into the model editor and its scheme editor: one linear block A0 -> B0, input A0, output B0,
// and back to the editor's menu.
constexpr char kOneBlock[] = "Enter F1 Right F1 Left F7 Right F8 Esc\n";

SchemeModel Saved(const e2e::Workspace& ws, const char* name = "vorelin.str") {
    SchemeModel model;
    EXPECT_EQ(LoadStructure(model, ws.PathOf(name)), LoadStatus::Loaded) << name;
    return model;
}

TEST(BackupE2E, CtrlZBringsTheClearedSchemeBackOnce) {
    e2e::Workspace ws;
    ws.InstallHelpFile();
    const e2e::RunResult run = ws.Run(std::string(kOneBlock) +
                                      "F1 shot before.png F9 shot cleared.png\n"
                                      "CtrlZ shot undone.png CtrlZ Esc\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(e2e::CountDifferences(ws.Shot("before.png"), ws.Shot("cleared.png")), 0);
    // The block and both marks are back (the marker now stands on A0, as after a load).
    const SchemeModel saved = Saved(ws);
    ASSERT_EQ(saved.BlockCount, 1);
    EXPECT_EQ(saved.Blocks[1], (Block{1, 2, BlockKind::Linear}));
    EXPECT_EQ(saved.InputNode, 1);
    EXPECT_EQ(saved.OutputNode, 2);
    // The backup is used up: the second Ctrl+Z changed nothing.
    EXPECT_FALSE(ws.Exists("vorelin.bak"));
}

TEST(BackupE2E, AnOverwrittenFileIsKeptAndItsModelComesBack) {
    e2e::Workspace ws;
    ws.InstallHelpFile();
    ASSERT_TRUE(SaveStructure(Model(kFeedback), ws.PathOf("xyz.mod")));
    const std::string original = ws.ReadFile("xyz.mod").value_or("");
    // "xyz" is a name like any other.
    const e2e::RunResult run = ws.Run(std::string(kOneBlock) + "F4 \"xyz\" Enter\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ws.ReadFile("xyz.mod~").value_or("missing"), original);
    EXPECT_EQ(Saved(ws, "xyz.mod").BlockCount, 1);
    EXPECT_EQ(Saved(ws, "vorelin.bak"), Model(kFeedback));

    // Ctrl+Z in the editor's menu puts the overwritten model in place.
    const e2e::RunResult undo = ws.Run("Enter CtrlZ\n");
    ASSERT_EQ(undo.exitCode, 0) << undo.err;
    EXPECT_EQ(Saved(ws), Model(kFeedback));
}

TEST(BackupE2E, ALoadOverAnEditedSchemeCanBeTakenBack) {
    e2e::Workspace ws;
    ws.InstallHelpFile();
    ASSERT_TRUE(SaveStructure(Model(kFeedback), ws.PathOf("fb.mod")));
    const e2e::RunResult loaded = ws.Run(std::string(kOneBlock) + "F3 Enter\n");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(Saved(ws), Model(kFeedback));
    EXPECT_EQ(Saved(ws, "vorelin.bak").BlockCount, 1);

    e2e::Workspace again;
    again.InstallHelpFile();
    ASSERT_TRUE(SaveStructure(Model(kFeedback), again.PathOf("fb.mod")));
    const e2e::RunResult undone = again.Run(std::string(kOneBlock) + "F3 Enter CtrlZ\n");
    ASSERT_EQ(undone.exitCode, 0) << undone.err;
    const SchemeModel saved = Saved(again);
    ASSERT_EQ(saved.BlockCount, 1);
    EXPECT_EQ(saved.Blocks[1], (Block{1, 2, BlockKind::Linear}));
}

TEST(BackupE2E, KeySequencesWithoutDestructiveKeysLeaveNoBackup) {
    e2e::Workspace ws;
    ws.InstallHelpFile();
    const e2e::RunResult run = ws.Run(std::string(kOneBlock) + "F4 \"new\" Enter CtrlZ\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(ws.Exists("vorelin.bak"));
    EXPECT_FALSE(ws.Exists("new.mod~"));
    // Ctrl+Z without a backup changes nothing.
    EXPECT_EQ(Saved(ws).BlockCount, 1);
    EXPECT_EQ(Saved(ws, "new.mod"), Saved(ws));
}

}  // namespace
}  // namespace vorelin
