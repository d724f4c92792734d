#pragma once

// The elements every screen is built from: text at a position, the speaker's signals, the
// curtain between the pages, the message panel, the analysis screens' menu cursor, the number
// field, the pop-up choice lists, the help window and the plot field.

#include <string_view>

#include "core/messages.h"
#include "graphics/screen_rect.h"
#include "screens/screen_context.h"
#include "screens/widgets/menu_table.h"
#include "screens/widgets/store_areas.h"

namespace vorelin {

void TextAt(ScreenContext& ctx, int x, int y, std::string_view cp866Text);

enum class BeepKind { Refusal = 0, Click = 1, WindowOpens = 2, NoHelp = 3 };
void Beep(ScreenContext& ctx, BeepKind kind);

// Exchange a rectangle between page 1 and page 0 row by row, from the middle outwards (open)
// or from the edges inwards (close). Both leave page 0 as the write page.
void CurtainOpen(ScreenContext& ctx, int x1, int y1, int x2, int y2);
void CurtainClose(ScreenContext& ctx, int x1, int y1, int x2, int y2);
void CurtainOpen(ScreenContext& ctx, const ScreenRect& area);
void CurtainClose(ScreenContext& ctx, const ScreenRect& area);

// A picture composed away from the eye: BeginComposedPicture clears page 1 and leaves it read
// and written in replace mode; OpenComposedPicture brings it in over page 0 with the curtain.
void BeginComposedPicture(ScreenContext& ctx);
void OpenComposedPicture(ScreenContext& ctx, const ScreenRect& area = kFullScreen);

// The message panel. The caller waits for a key between the two. A detail (code page 866) goes
// on a second line under the message, both centred.
void ShowMessage(ScreenContext& ctx, MessageId message, int shift, std::string_view detail = {});
void HideMessage(ScreenContext& ctx, MessageId message, int shift);
// ShowMessage, one key, HideMessage; whether the key was Esc.
bool ShowMessageAndWait(ScreenContext& ctx, MessageId message, int shift,
                        std::string_view detail = {});

// The vertical menu of an analysis screen; result in ctx.screen.MenuItem. F10 shows the help of
// the item under the bar.
void MenuCursor(ScreenContext& ctx, bool firstCall, std::span<const MenuEntry> items);
// The menu cursor's highlight bar over an item, in the caller's write mode.
void DrawMenuBar(GraphicsKernel& k, int item);

// The entry field; results in EntryText and EntryKey. Mode 0 ends only on Enter, Esc (and F1
// while binding); mode 1 also on Up and Down; mode 2 also on Left and Right. It takes digits,
// signs, the point (a comma stands for it) and the exponent letter, 11 characters at most; a
// text that is not a number (IsTypedNumber) does not end the field but beeps and stays for
// correction, and Esc over such a text leaves EntryText empty.
enum class EntryKeyCode : std::int16_t {
    None = 0,
    Up = 1,
    DownOrEnter = 2,
    Left = 3,
    Right = 4,
    Esc = 5,
    Bind = 6,
};
// The values a field takes: any the text can name, only those a model file holds (a block
// coefficient), or a whole 16-bit count (ParseCount); any other is refused like a text that is
// no number.
enum class NumberRange { AnyReal, ModelFile, Count };
void NumberField(ScreenContext& ctx, Colour fg, Colour bg, int mode, int x, int y,
                 NumberRange range = NumberRange::AnyReal);

// The one-value settings form beside the menu item that opened it: form 0 SimTime, 1 SimStep,
// 2 StabStep, 3 OptSteps.
void ValueForm(ScreenContext& ctx, int form);

// Kind 1 InputKind, 2 OptMethod, 3 OutputForm.
void ChoiceList(ScreenContext& ctx, int kind, int yShift);

// The first help record of the editors' topics (groups 1 and 2), or 0 when the item has no
// help. The menus' items (the analysis screens', the tuning's) carry theirs in their tables.
int HelpIndex(int group, int item);
void HelpScreen(ScreenContext& ctx, int group, int item);
// The help window with the topic that starts at a record; 0 only plays the no-help signal.
void HelpTopic(ScreenContext& ctx, int record);

}  // namespace vorelin
