/*
 * Runs the library screens on keys queued in advance and then compares the resulting state, files
 * and pixels with what is expected. An EditorSession holds the kernel, headless host and scratch
 * directory, so keys and shots must be queued before the screen is called. Pictures are taken at
 * their place in the queue, written as PNG files into the session's directory and read back
 * afterwards. The name field and the list are tried first by direct calls, then as steps of whole
 * editor runs that save and load models and macros.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/cp866.h"
#include "core/library_files.h"
#include "core/record_file.h"
#include "core/structure_file.h"
#include "host/png_reader.h"
#include "screens/model_editor/library_operations.h"
#include "screens/model_editor/library_selector.h"
#include "screens/widgets/name_entry.h"
#include "tests/screens/model_editor/model_editor_fixture.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;
using editor_test::CountColour;
using editor_test::EditorSession;
using editor_test::TextPicture;

// Creates the file, or truncates an existing one, and fills it with zero bytes. The stream closes
// on return, so the size is final before a screen looks at the directory. The default of no bytes
// serves the listing tests, which need just the names.
void Touch(const fs::path& path, std::size_t bytes = 0) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, '\0');
}

// The builder takes the highest power first, so {2, 1} is 2p + 1. Coefficient rows of a scheme run
// the other way, which is why the macro test below expects 1 and then 2 in the denominator row.
EquivalentTF FirstOrderLag() {  // 1 / (1 + 2p)
    return testing::Tf({1}, {2, 1});
}

// ---- The name field --------------------------------------------------------------------------

TEST(NameEntryTest, KeysBuildTheName) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> keys;  // 0 starts an extended key
        std::string name;
    };
    // The refused characters sit right at the limits: '!' is 33 and '{' is 123, while '"' (34) and
    // 'z' (122) are accepted in the next case. Both slashes fall inside that range and are refused
    // separately.
    const Case cases[] = {
        {"backspace removes the last character", {'a', 'b', 'c', 8, 'd', 13}, "abd"},
        {"characters outside 34..122 and slashes are ignored",
         {' ', '!', '{', '~', '/', '\\', 0xA0, 0x8F, 'o', 'k', 13},
         "ok"},
        {"x, y and z belong to names", {'x', 'y', 'z', 'X', 'Y', 'Z', '"', 13}, "xyzXYZ\""},
        {"a ninth character is ignored",
         {'1', '2', '3', '4', '5', '6', '7', '8', '9', 13},
         "12345678"},
        {"escape gives up", {'a', 'b', 27}, ""},
        {"backspace on an empty field does nothing", {8, 'a', 13}, "a"},
        {"extended keys are ignored", {0, 59, 0, 75, 'Q', 13}, "Q"},
    };
    for (const Case& c : cases) {
        EditorSession s;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // A zero byte and the scan code after it go into the queue as one key, and the inner
            // increment skips the second byte. A key list must therefore not end in 0, or the read
            // would run past its end.
            if (c.keys[i] == 0) {
                s.host.QueueKey({0, c.keys[++i]});
            } else {
                s.Byte(c.keys[i]);
            }
        }
        // An old name is put in place first, so the expected results also show that the field
        // starts empty and that Esc leaves an empty name instead of the earlier one.
        s.ctx.screen.EntryText = "old";
        NameEntry(s.ctx, NameKind::Model, Colour::Black, Colour::LightGrey, Colour::Yellow, 248,
                  170);
        EXPECT_EQ(s.ctx.screen.EntryText, c.name) << c.what;
    }
}

TEST(NameEntryTest, FieldShowsTheNameThenTheRemainingDots) {
    EditorSession s;
    s.Type("abc");
    s.Backspace();
    s.Type("d");
    s.Enter();
    constexpr int x = 240;
    constexpr int y = 125;
    NameEntry(s.ctx, NameKind::Macro, Colour::Black, Colour::LightGrey, Colour::Yellow, x, y);

    // The caption before the dots is 13 characters, 13 * 8 = 104 pixels, which puts the first dot
    // at x. The three characters drawn next cover three of the eight dots and five stay visible.
    TextPicture expected(x - 104, y, "Имя Макро  = ........[Test]"_cp866, 0, 7);
    SetColor(expected.gfx, 14);
    MoveTo(expected.gfx, x, y);
    OutText(expected.gfx, "abd");
    // Twelve of the fourteen glyph rows are compared, because the last two hold the cursor and are
    // counted separately below.
    EXPECT_EQ(expected.DifferencesOn(s.gfx, 0, 12), 0);
    // The cursor waits under the fourth cell.
    EXPECT_EQ(CountColour(s.gfx, 0, x + 24, y + 12, x + 32, y + 13, 0), 18);
    // CountColour includes both corners, so columns x to x + 23 on two rows make 48 pixels, all in
    // the background colour. The cursor count above covers nine columns on two rows, 18 pixels.
    EXPECT_EQ(CountColour(s.gfx, 0, x, y + 12, x + 23, y + 13, 7), 48);
}

// ---- The library list ------------------------------------------------------------------------

TEST(LibraryListTest, ArrowsWrapRoundTheWholeList) {
    struct Case {
        int from;
        ListMove move;
        int count;
        int to;
    };
    // Up and Down step by a row of four, and a step beyond either end goes to the last or first
    // name without keeping the column: from 2 of 5, Down would reach 6 and gives 0.
    const Case cases[] = {
        {2, ListMove::Down, 5, 0},  {0, ListMove::Up, 5, 4},     {0, ListMove::Left, 5, 4},
        {4, ListMove::Right, 5, 0}, {1, ListMove::Down, 5, 0},   {0, ListMove::Down, 5, 4},
        {4, ListMove::Up, 5, 0},    {44, ListMove::Down, 45, 0}, {0, ListMove::Up, 45, 44},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveInList(c.from, c.move, c.count), c.to) << c.from << " of " << c.count;
    }
}

TEST(LibraryListTest, ViewFollowsTheHighlightRowByRow) {
    struct Case {
        int firstRow;
        int current;
        int expected;
    };
    // Ten rows of four names are in view. Name 39 is in row 9 and still fits under row 0; name 40
    // is in row 10 and moves the view to row 1. Going back, name 7 in row 1 pulls a view that
    // starts at row 2 up by one, while name 8 leaves it alone.
    const Case cases[] = {{0, 39, 0}, {0, 40, 1}, {0, 44, 2}, {2, 0, 0}, {2, 8, 2}, {2, 7, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(FirstRowInView(c.firstRow, c.current), c.expected)
            << c.firstRow << ", " << c.current;
    }
}

TEST(LibrarySelectorTest, NamesAreListedFourARowAndTheChoiceWraps) {
    EditorSession s;
    // The files are created out of order and with one macro among them, so the list has to be
    // sorted and filtered by kind to match the expected names.
    for (const char* name : {"e.mod", "b.mod", "d.mod", "a.mod", "c.mod", "x.mac"}) {
        Touch(s.dir / name);
    }
    // Something on page 0 that the window must give back.
    SetColor(s.gfx, 9);
    FillRect(s.gfx, 0, 0, 639, 349);
    std::vector<std::uint8_t> before;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x)
            before.push_back(static_cast<std::uint8_t>(s.gfx.PagePixel(0, x, y)));
    }
    // Queued ahead of the keys, so the picture shows the list as it opens, with the highlight on
    // name 0.
    s.Shot("list.png");
    // The highlight goes 0, 1, 2 with these two keys; Down would reach 6 of 5 and wraps to 0, and
    // Up from there gives 4, which is e.mod.
    s.Press(ScanCode::Right, 2);
    s.Press(ScanCode::Down);  // past the end of the list: back to the first name
    s.Press(ScanCode::Up);    // before the first name: the last one
    s.Enter();
    ASSERT_TRUE(LibrarySelector(s.ctx, LibraryKind::Models));
    EXPECT_EQ(s.ctx.screen.SelectedFile, "e.mod");

    const auto shot = ReadDisplayPng(s.dir / "list.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(TextPicture(200, 109, " Библиотека моделей "_cp866, 15, 0).DifferencesOn(*shot), 0);
    const char* names[] = {"a.mod", "b.mod", "c.mod", "d.mod", "e.mod"};
    for (int j = 1; j < 5; ++j) {  // name 0 lies under the highlight bar
        // Columns are 110 pixels apart and rows 15, so the fifth name, j = 4, starts the second
        // row at (24, 147).
        const int x = 24 + 110 * (j % 4);
        const int y = 132 + 15 * (j / 4);
        EXPECT_EQ(TextPicture(x, y, names[j], 14, 0).DifferencesOn(*shot), 0) << names[j];
    }
    std::vector<std::uint8_t> after;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x)
            after.push_back(static_cast<std::uint8_t>(s.gfx.PagePixel(0, x, y)));
    }
    EXPECT_EQ(after, before);
}

TEST(LibrarySelectorTest, LongListScrollsSoEveryNameCanBeChosen) {
    EditorSession s;
    std::vector<std::string> names;
    for (int i = 0; i < 45; ++i) {
        // The leading zero makes name order agree with number order, so that list index i is file
        // number i; without it m10 would sort before m2.
        names.push_back("m" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".mod");
        Touch(s.dir / names.back());
    }
    s.Press(ScanCode::Up);  // to the last name, in the twelfth row
    s.Shot("scrolled.png");
    s.Enter();
    ASSERT_TRUE(LibrarySelector(s.ctx, LibraryKind::Models));
    EXPECT_EQ(s.ctx.screen.SelectedFile, "m44.mod");

    // Rows 2..11 are in view: m08 heads the list, m43 ends the row above the last.
    const auto shot = ReadDisplayPng(s.dir / "scrolled.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(TextPicture(24, 132, "m08.mod", 14, 0).DifferencesOn(*shot), 0);
    // Name 43 is in row 10, column 3. With row 2 at the top it is drawn eight rows down: x = 24 +
    // 3 * 110 = 354 and y = 132 + 8 * 15 = 252.
    EXPECT_EQ(TextPicture(354, 252, "m43.mod", 14, 0).DifferencesOn(*shot), 0);

    // A second session with the same files starts again from name 0 and reaches the end row by
    // row, so the view scrolls gradually instead of in one jump.
    EditorSession again;
    for (const std::string& name : names)
        Touch(again.dir / name);
    again.Press(ScanCode::Down, 11);  // 0, 4, ..., 44
    again.Press(ScanCode::Down);      // and round to the first
    again.Press(ScanCode::Right);
    again.Enter();
    ASSERT_TRUE(LibrarySelector(again.ctx, LibraryKind::Models));
    EXPECT_EQ(again.ctx.screen.SelectedFile, "m01.mod");
}

TEST(LibrarySelectorTest, LongNamesAreMarkedAndLoadTheirOwnFile) {
    EXPECT_EQ(ShownName("feedback.mod"), "feedback.mod");
    // The name has fourteen characters, two more than fit, so its first eleven are kept and an
    // arrow takes the twelfth place. The twelve characters of feedback.mod fit as they are.
    EXPECT_EQ(ShownName("interlaced.mod"), "interlaced."_cp866.str() + "→"_cp866.str());
    EditorSession s;
    // Cut to twelve characters these two would both read "position-ser".
    for (const char* name : {"position-servo.mod", "position-serx.mod", "a.mod"})
        Touch(s.dir / name);
    s.Shot("long.png");
    s.Press(ScanCode::Right);  // a.mod, position-servo.mod, position-serx.mod
    s.Enter();
    ASSERT_TRUE(LibrarySelector(s.ctx, LibraryKind::Models));
    // The selection carries the full file name, not the shortened text in the list; the latter is
    // the same for both long names and could not tell them apart.
    EXPECT_EQ(s.ctx.screen.SelectedFile, "position-servo.mod");
    const auto shot = ReadDisplayPng(s.dir / "long.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(TextPicture(24 + 110, 132, "position-se"_cp866.str() + "→"_cp866.str(), 14, 0)
                  .DifferencesOn(*shot),
              0);
}

TEST(LibrarySelectorTest, EmptyLibraryAndEscChooseNothing) {
    EditorSession empty;
    empty.ctx.screen.SelectedFile = "earlier.mac";
    empty.Shot("empty.png");
    // Gives the empty window a key to end on. A screen still waiting when the keys run out is
    // asked to quit, and the call would then not return false.
    empty.Byte('q');
    EXPECT_FALSE(LibrarySelector(empty.ctx, LibraryKind::Macros));
    EXPECT_EQ(empty.ctx.screen.SelectedFile, "earlier.mac");
    const auto shot = ReadDisplayPng(empty.dir / "empty.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(TextPicture(125, 210, "    Нет файлов макроблоков"_cp866, 14, 0).DifferencesOn(*shot),
              0);

    EditorSession esc;
    Touch(esc.dir / "a.mac");
    esc.Press(ScanCode::Right);
    esc.Esc();
    EXPECT_FALSE(LibrarySelector(esc.ctx, LibraryKind::Macros));
    EXPECT_EQ(esc.ctx.screen.SelectedFile, "");
}

// ---- Models ----------------------------------------------------------------------------------

TEST(ModelLibraryTest, SavedModelLoadsBackAndClearsTheBindings) {
    EditorSession saver;
    saver.AddFeedbackExample();
    saver.Press(ScanCode::F4);
    saver.Type("fb");
    saver.Enter();
    // F7 leaves the editor from the menu. Without it the keys would run out and Run would give
    // false.
    saver.Press(ScanCode::F7);
    ASSERT_TRUE(saver.Run());
    ASSERT_TRUE(fs::exists(saver.dir / "fb.mod"));

    // The picture a session shows when it starts with the feedback example.
    EditorSession reference;
    reference.AddFeedbackExample();
    reference.Shot("reference.png");
    // No key leaves the editor here, so the run ends when the queue is used up and its result is
    // ignored. The picture has been taken by then.
    reference.Run();

    EditorSession loader;
    // A session reads the library from its own directory, so the saved file has to be brought
    // across.
    fs::copy_file(saver.dir / "fb.mod", loader.dir / "fb.mod");
    // The scheme, terminals, bindings and marker positions set up here all differ from the saved
    // example, so that anything left over after loading shows up in the checks.
    loader.AddBlock(45, 46, BlockKind::Linear, {3}, {4});
    loader.AddBlock(46, 56, BlockKind::MacroBlock, {5}, {6});
    loader.state.model.InputNode = 45;
    loader.state.model.OutputNode = 56;
    loader.state.bindings.RootParam = CoefRef{1, 1};
    loader.state.bindings.OptParam[2] = CoefRef{102, 3};
    loader.state.bindings.OptParamCount = 2;
    loader.state.Transformed = 1;
    loader.ctx.screen.schemeEditor.MarkerPos = NodePosition(46);
    loader.ctx.screen.schemeEditor.PrevPos = NodePosition(45);
    loader.Press(ScanCode::F3);
    loader.Enter();
    loader.Shot("loaded.png");
    loader.Press(ScanCode::F7);
    ASSERT_TRUE(loader.Run());

    EXPECT_EQ(loader.state.model, saver.state.model);
    EXPECT_FALSE(loader.state.bindings.RootParam.IsBound());
    EXPECT_FALSE(loader.state.bindings.OptParam[2].IsBound());
    // Loading unbinds the references themselves but leaves the count of optimisation parameters
    // and the Transformed flag as they were.
    EXPECT_EQ(loader.state.bindings.OptParamCount, 2);
    EXPECT_EQ(loader.state.Transformed, 1);
    EXPECT_EQ(loader.ctx.screen.schemeEditor.MarkerPos, NodePosition(1));
    EXPECT_EQ(loader.ctx.screen.schemeEditor.PrevPos, NodePosition(1));

    // The old scheme is gone from the grid and the loaded one drawn.
    const auto loaded = ReadDisplayPng(loader.dir / "loaded.png");
    const auto expected = ReadDisplayPng(reference.dir / "reference.png");
    ASSERT_TRUE(loaded && expected);
    int differing = 0;
    // The comparison stops at column 480 and row 320, which leaves the right and bottom parts of
    // the screen out of it.
    for (int y = 0; y <= 320; ++y) {
        for (int x = 0; x <= 480; ++x) {
            differing += IndexAt(*loaded, x, y) != IndexAt(*expected, x, y);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(ModelLibraryTest, RefusedModelFileChangesNothing) {
    EditorSession s;
    // Seven zero bytes are refused as a model. F7 is the key right after Enter and the run still
    // returns by itself, so the refusal does not use up a key.
    Touch(s.dir / "broken.mod", 7);
    s.AddFeedbackExample();
    s.state.bindings.RootParam = CoefRef{1, 1};
    const SchemeModel before = s.state.model;
    s.Press(ScanCode::F3);
    s.Enter();
    s.Press(ScanCode::F7);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.state.model, before);
    EXPECT_TRUE(s.state.bindings.RootParam.IsBound());
}

TEST(ModelLibraryTest, EscInTheNameFieldSavesNothing) {
    EditorSession s;
    s.AddFeedbackExample();
    s.Press(ScanCode::F4);
    s.Type("fb");
    s.Esc();
    s.Press(ScanCode::F7);
    ASSERT_TRUE(s.Run());
    EXPECT_TRUE(ListLibrary(s.dir, LibraryKind::Models).empty());
}

// ---- Macros ----------------------------------------------------------------------------------

TEST(MacroLibraryTest, ResultWindowSavesTheFunctionAsAMacroAndLeaves) {
    EditorSession s;
    s.AddFeedbackExample();
    s.Press(ScanCode::F6);
    s.Press(ScanCode::F1);
    s.Type("fb");
    s.Enter();
    // No F7 is queued: once the name is entered, saving closes the result window and the editor
    // with it.
    ASSERT_TRUE(s.Run());
    const auto records = ReadRealRecords(s.dir / "fb.mac");
    ASSERT_TRUE(records);
    const auto expected = MacroRecords(s.state.tf);
    EXPECT_EQ(*records, std::vector<double>(expected.begin(), expected.end()));
    EXPECT_EQ((*records)[0], 2);  // 2 / (5 + 6p + p^2)
    // The records run in rising powers, so with the p^2 coefficient at index 23 the denominator's
    // 5 and 6 are at 21 and 22.
    EXPECT_EQ((*records)[23], 1);
}

TEST(MacroLibraryTest, MacroBlockTakesItsRowsFromAMacroFile) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> keys;  // after Enter on the macro-block
        bool loaded;
    };
    // In the second case the first Enter ends the unknown name and the second takes the sole file
    // in the library. In the third, the two Esc keys close the name field and then the library,
    // and the block keeps its rows.
    const Case cases[] = {
        {"by its name", {'l', 'a', 'g', 13}, true},
        {"an unknown name leads to the library", {'n', 'o', 'n', 'e', 13, 13}, true},
        {"esc in the name field and in the library", {27, 27}, false},
    };
    for (const Case& c : cases) {
        EditorSession s;
        ASSERT_TRUE(SaveMacroFile(FirstOrderLag(), s.dir / "lag.mac"));
        s.ctx.screen.SelectedFile = "lag.mac";  // an earlier choice is not taken again
        s.AddBlock(1, 2, BlockKind::Linear, {1}, {1});
        s.AddBlock(2, 3, BlockKind::MacroBlock, {9}, {9});
        SchemeModel expected = s.state.model;
        if (c.loaded) {
            // Both rows are replaced as a whole, so the 9 in them must not survive. Place 1 holds
            // the constant term: the numerator becomes 1 and the denominator 1 + 2p.
            expected.Coef[NumeratorRow(2)] = CoefRow{};
            expected.Coef[NumeratorRow(2)][1] = 1;
            expected.Coef[DenominatorRow(2)] = CoefRow{};
            expected.Coef[DenominatorRow(2)][1] = 1;
            expected.Coef[DenominatorRow(2)][2] = 2;
        }
        s.Press(ScanCode::F2);
        s.Press(ScanCode::Right);
        s.Enter();
        for (std::uint8_t key : c.keys)
            s.Byte(key);
        // The first key ends the parameter step, which needs a nonzero value in both rows; the
        // loaded lag or the untouched 9 provides it. The second leaves the editor.
        s.Press(ScanCode::F2);
        s.Press(ScanCode::F7);
        EXPECT_TRUE(s.Run()) << c.what;
        EXPECT_EQ(s.state.model, expected) << c.what;
    }
}

TEST(MacroLibraryTest, MacroLoadingRestoresTheGridUnderTheNameBox) {
    EditorSession s;
    ASSERT_TRUE(SaveMacroFile(FirstOrderLag(), s.dir / "lag.mac"));
    s.AddBlock(1, 2, BlockKind::MacroBlock);
    s.Press(ScanCode::F2);
    s.Shot("before.png");
    s.Enter();
    s.Type("lag");
    s.Enter();
    s.Shot("after.png");
    s.Press(ScanCode::F2);
    s.Run();
    const auto before = ReadDisplayPng(s.dir / "before.png");
    const auto after = ReadDisplayPng(s.dir / "after.png");
    ASSERT_TRUE(before && after);
    // Between the two pictures the name box opens and closes on the same selected block, so any
    // pixel of it left behind would make the frames differ.
    EXPECT_EQ(after->pixels, before->pixels);
}

}  // namespace
}  // namespace vorelin
