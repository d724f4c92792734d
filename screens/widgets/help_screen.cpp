/*
 * Shows a help topic in a window until a key or click. HelpScreen turns an editor's group and item
 * into a record through HelpIndex, while menus pass their record straight to HelpTopic. The window
 * is composed on page 1 and exchanged with page 0 by the curtain, then exchanged back.
 */
#include <array>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/help_file.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/help_screen.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr std::array<int, 1> kSchemeEditorHelp = {1};
inline constexpr std::array<int, 1> kModelEditorHelp = {13};

std::span<const int> HelpGroup(int group) {
    switch (group) {
        case 1:
            return kSchemeEditorHelp;
        case 2:
            return kModelEditorHelp;
        default:
            return {};
    }
}

// The working directory's help file of the screen's language (vorelin.hlp, vorelin-en.hlp), or
// the installed one when the directory has none.
std::filesystem::path HelpFilePath(const ScreenContext& ctx) {
    const std::filesystem::path name{HelpFileName(ctx.language)};
    const std::filesystem::path local = ctx.workDir / name;
    std::error_code error;
    // The error_code form of exists does not throw: a failed check counts as no local file and
    // leads to the installed one. With no share folder the local path is returned unchecked.
    if (ctx.shareFolder.empty() || std::filesystem::exists(local, error))
        return local;
    return ctx.shareFolder / name;
}

}  // namespace

// Items count from 1. Group 2, item 1 gives 13; item 2 or an unknown group gives 0.
int HelpIndex(int group, int item) {
    const std::span<const int> records = HelpGroup(group);
    if (item < 1 || item > static_cast<int>(records.size()))
        return 0;
    return records[static_cast<std::size_t>(item - 1)];
}

void HelpScreen(ScreenContext& ctx, int group, int item) {
    HelpTopic(ctx, HelpIndex(group, item));
}

void HelpTopic(ScreenContext& ctx, int record) {
    if (record == 0) {
        Beep(ctx, BeepKind::NoHelp);
        return;
    }
    Beep(ctx, BeepKind::WindowOpens);

    GraphicsKernel& k = ctx.gfx;
    SetPages(k, 1, 1);
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::DarkGrey);
    // Wider than the rectangle the curtain brings over, so the window has no unpainted edge.
    FillRect(k, 0, 110, 639, 325);
    SetColor(k, Colour::White);
    FrameRect(k, 28, 127, 611, 315);
    SetBackground(k, Colour::DarkGrey);
    TextAt(ctx, 490, 120, TextName::HelpTitle);
    SetColor(k, Colour::Blue);
    SetBackground(k, Colour::LightGrey);
    TextAt(ctx, 32, 300, TextName::HelpReturn);
    SetColor(k, Colour::Yellow);
    SetBackground(k, Colour::DarkGrey);
    const std::vector<std::string> lines = ReadHelpTopic(HelpFilePath(ctx), record);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line stands at 138 and the twelfth at 281, above the return line at 300.
        TextAt(ctx, 40, 125 + 13 * static_cast<int>(i + 1), lines[i]);
    }
    SetPages(k, 0, 0);
    CurtainOpen(ctx, 16, 120, 616, 318);
    WaitForAnyKeyOrClick(ctx.host);
    CurtainClose(ctx, 16, 120, 616, 318);
    // MenuCursor calls this from its key loop and goes on drawing its bar afterwards, so white and
    // Xor must be set again here.
    SetColor(k, Colour::White);
    SetWriteMode(k, WriteMode::Xor);
    SetTransparentBackground(k);
}

}  // namespace vorelin
