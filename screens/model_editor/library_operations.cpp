/*
 * Moves models and macros between the editor's state and files in the working directory, keeping a
 * way back before anything is overwritten. A command first gets a name, either typed through
 * NameEntry into EntryText or picked in LibrarySelector into SelectedFile, and builds the path
 * from it. Saving then keeps the old file, and for a model its contents too, before writing, and
 * stops at the first failure. Loading a model and restoring the backup share PutModelInPlace,
 * which swaps picture, model, bindings and marker together. The commands differ in the write mode
 * they leave behind, so a caller has to know which one it gets.
 */
#include "screens/model_editor/library_operations.h"

#include <string>
#include <system_error>

#include "core/library_files.h"
#include "core/messages.h"
#include "core/model_backup.h"
#include "core/structure_file.h"
#include "graphics/screen_rect.h"
#include "screens/model_editor/library_selector.h"
#include "screens/model_editor/scheme_editor.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/name_entry.h"
#include "screens/widgets/pop_up.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

// Centre of node A0, where the marker starts after a model has been replaced.
constexpr PixelPos kFirstNode{24, 18};

// The name boxes over the grid.
constexpr ScreenRect kModelNameBox{120, 150, 380, 200};
constexpr ScreenRect kMacroNameBox{100, 100, 385, 160};

// The macro name box with its name field, in the pop-up that keeps what it covers.
void AskMacroName(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetColor(gfx, Colour::LightGrey);
    FillRect(gfx, kMacroNameBox);
    SetColor(gfx, Colour::Blue);
    FrameRect(gfx, 105, 104, 380, 156);
    // The typed name is read from EntryText afterwards; an empty one means that no name was given.
    NameEntry(ctx, NameKind::Macro, Colour::Black, Colour::LightGrey, Colour::Yellow, 240, 125);
}

std::filesystem::path LibraryPath(const ScreenContext& ctx, LibraryKind kind) {
    // EntryText must not be empty here, or the path would be the bare extension. The callers test
    // for that first.
    return ctx.workDir / (ctx.screen.EntryText + std::string(LibraryExtension(kind)));
}

bool IsOrdinaryFile(const std::filesystem::path& path) {
    // The overload with an error code does not throw: a missing or unreachable path simply gives
    // false, as a directory does.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void DrawModelPicture(ScreenContext& ctx) {
    // Draws whatever ctx.state.model holds at the moment, in the current write mode and colour.
    // Under exclusive-or the same call therefore both draws and erases.
    const SchemeModel& model = ctx.state.model;
    if (model.InputNode != 0)
        DrawNodeMark(ctx, NodeMark::Input);
    if (model.OutputNode != 0)
        DrawNodeMark(ctx, NodeMark::Output);
    if (model.BlockCount > 0)
        DrawAllBlocks(ctx);
}

bool IsEmptyModel(const SchemeModel& model) {
    // A model with only an input or output mark already counts as work worth backing up.
    return model.BlockCount == 0 && model.InputNode == 0 && model.OutputNode == 0;
}

// The model in place of the current one: the old picture goes, the new one is drawn, the
// parameter bindings are cleared and the marker returns to node A0. Leaves write mode 3.
void PutModelInPlace(ScreenContext& ctx, const SchemeModel& model) {
    // Mode and colour have to match those the old picture was drawn with, or drawing it again
    // would not remove it.
    SetWriteMode(ctx.gfx, WriteMode::Xor);
    SetColor(ctx.gfx, Colour::White);
    DrawModelPicture(ctx);  // erases the old picture
    // The assignment has to stand between the two drawings, since both read the model from the
    // state. Done earlier, it would leave the old figures on the screen.
    ctx.state.model = model;
    DrawModelPicture(ctx);
    // Bindings refer to coefficients of the model just replaced and would point into a different
    // scheme.
    ClearBindings(ctx.state.bindings);
    ctx.screen.schemeEditor.MarkerPos = kFirstNode;
    ctx.screen.schemeEditor.PrevPos = kFirstNode;
}

// The message panel names the file and says why it failed; the run's exit status will say so.
void ReportWriteFailure(ScreenContext& ctx, MessageId message, const std::filesystem::path& path,
                        FileFault error) {
    ctx.screen.SaveFailed = true;
    ShowMessageAndWait(ctx, message, 0,
                       FileFailureDetail(path.filename().string(), error, ctx.language));
}

void WriteModelFile(ScreenContext& ctx) {
    const std::filesystem::path path = LibraryPath(ctx, LibraryKind::Models);
    // What an overwrite would lose stays within reach: the file beside it, its model for
    // Ctrl+Z. Without them the overwrite does not happen.
    SchemeModel overwritten;
    // A file that does not load as a structure has no model to back up, so the step is skipped and
    // the file copy below still follows. BackUpModel has already reported its own failure, hence
    // the bare return.
    if (LoadStructure(overwritten, path) == LoadStatus::Loaded && !BackUpModel(ctx, overwritten))
        return;
    std::filesystem::path kept = path;
    // Appends to the file name itself, giving NAME.mod~. The path is built here for the failure
    // message; KeepOverwrittenFile is handed the original one.
    kept += "~";
    if (const WriteOutcome copied = KeepOverwrittenFile(path); !copied) {
        ReportWriteFailure(ctx, MessageId::BackupNotWritten, kept, copied.error);
        return;
    }
    if (const WriteOutcome saved = SaveStructure(ctx.state.model, path); !saved)
        ReportWriteFailure(ctx, MessageId::FileNotWritten, path, saved.error);
}

}  // namespace

// A false result has already been shown to the person, so callers only need to stop.
bool BackUpModel(ScreenContext& ctx, const SchemeModel& model) {
    const WriteOutcome saved = SaveModelBackup(model, ctx.workDir);
    if (!saved) {
        ReportWriteFailure(ctx, MessageId::BackupNotWritten, kModelBackupFileName, saved.error);
        return false;
    }
    return true;
}

void SaveModel(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetWriteMode(gfx, WriteMode::Replace);
    SetBackground(gfx, Colour::LightGrey);
    const PopUp popUp(gfx, kModelNameBox);
    SetColor(gfx, Colour::LightGrey);
    FillRect(gfx, kModelNameBox);
    SetColor(gfx, Colour::Black);
    FrameRect(gfx, 124, 152, 376, 198);
    NameEntry(ctx, NameKind::Model, Colour::Black, Colour::LightGrey, Colour::Yellow, 248, 170);
    // The pop-up is closed before the file is written, so that a failure panel appears over the
    // restored picture and not over the name box.
    popUp.Close();
    if (!ctx.screen.EntryText.empty()) {
        WriteModelFile(ctx);
        // Writing may have shown a message panel, so the mode is set afresh instead of being
        // relied on.
        SetWriteMode(gfx, WriteMode::Replace);
    }
    SetColor(gfx, Colour::White);
    SetBackground(gfx, Colour::Red);
}

void LoadModel(ScreenContext& ctx) {
    if (!LibrarySelector(ctx, LibraryKind::Models))
        return;
    // The file is read whole before anything changes, so a refused file leaves all as it was.
    SchemeModel loaded;
    if (LoadStructure(loaded, ctx.workDir / ctx.screen.SelectedFile) != LoadStatus::Loaded) {
        return;
    }
    // An empty model is not backed up, which leaves an earlier backup in place for Ctrl+Z.
    if (!IsEmptyModel(ctx.state.model) && !BackUpModel(ctx, ctx.state.model)) {
        SetWriteMode(ctx.gfx, WriteMode::Replace);
        return;
    }
    PutModelInPlace(ctx, loaded);
    // PutModelInPlace leaves exclusive-or behind, while the menu that follows is drawn in replace
    // mode.
    SetWriteMode(ctx.gfx, WriteMode::Replace);
}

bool RestoreModelBackup(ScreenContext& ctx) {
    // Taking the backup uses it up, so a second call without a new backup in between ends in the
    // refusal beep.
    const std::optional<SchemeModel> backup = TakeModelBackup(ctx.workDir);
    if (!backup) {
        Beep(ctx, BeepKind::Refusal);
        return false;
    }
    PutModelInPlace(ctx, *backup);
    return true;
}

void SaveMacro(ScreenContext& ctx) {
    SetWriteMode(ctx.gfx, WriteMode::Replace);
    const PopUp popUp(ctx.gfx, kMacroNameBox);
    AskMacroName(ctx);
    popUp.Close();
    if (ctx.screen.EntryText.empty())
        return;
    const std::filesystem::path path = LibraryPath(ctx, LibraryKind::Macros);
    std::filesystem::path kept = path;
    kept += "~";
    if (const WriteOutcome copied = KeepOverwrittenFile(path); !copied) {
        ReportWriteFailure(ctx, MessageId::BackupNotWritten, kept, copied.error);
        return;
    }
    // What is written is the transfer function held in the state, not the scheme, so the scheme
    // has to be transformed before this is called.
    if (const WriteOutcome saved = SaveMacroFile(ctx.state.tf, path); !saved)
        ReportWriteFailure(ctx, MessageId::FileNotWritten, path, saved.error);
}

void LoadMacro(ScreenContext& ctx, int block) {
    SetWriteMode(ctx.gfx, WriteMode::Replace);
    const PopUp popUp(ctx.gfx, kMacroNameBox);
    AskMacroName(ctx);
    bool found = false;
    if (!ctx.screen.EntryText.empty()) {
        const std::filesystem::path path = LibraryPath(ctx, LibraryKind::Macros);
        if (IsOrdinaryFile(path)) {
            // Set as soon as the file exists, whatever loading it brings: a typed name that
            // matches a file never leads on to the library. Typing PID looks for PID.mac and opens
            // the list only if that is absent.
            found = true;
            LoadMacroIntoBlock(ctx.state.model, block, path);
        }
    }
    // The name box has to go first, because the library window opens over the same part of the
    // screen.
    popUp.Close();
    if (!found && LibrarySelector(ctx, LibraryKind::Macros)) {
        LoadMacroIntoBlock(ctx.state.model, block, ctx.workDir / ctx.screen.SelectedFile);
    }
    SetColor(ctx.gfx, Colour::White);
    // Exclusive-or and white are what the scheme drawing works with, so the mode is left that way
    // on both paths.
    SetWriteMode(ctx.gfx, WriteMode::Xor);
}

}  // namespace vorelin
