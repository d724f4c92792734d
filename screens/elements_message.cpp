/*
 * Shows numbered messages in a framed panel that slides over the picture and away again.
 * ShowMessage composes the panel on page 1, and SweepPanel then swaps that area with page 0, which
 * leaves the covered picture on page 1. HideMessage repeats the same swap to bring it back. The
 * two calls must therefore be paired with the same shift, and the panel area of page 1 must stay
 * untouched between them.
 */
#include <array>

#include "core/cp866.h"
#include "screens/elements.h"
#include "screens/elements_pace.h"
#include "screens/keys.h"

namespace vorelin {

namespace {

// The text is in code page 866, and column is its x offset from the panel's shift. Leading blanks
// in a text move it further right within the panel.
struct Message {
    int number;
    std::string_view text;
    int column;
};

inline constexpr auto kText1 = "Не определены вход и/или выход схемы"_cp866;
inline constexpr auto kText2 = " Неправильно задан диапазон частот"_cp866;
inline constexpr auto kText3 = "    Неправильно задан вход схемы"_cp866;
inline constexpr auto kText4 = "   Неправильно задан выход схемы"_cp866;
inline constexpr auto kText5 = "Неправильно задано время интегрирования"_cp866;
inline constexpr auto kText6 = "Неправильно задан шаг интегрирования"_cp866;
inline constexpr auto kText7 = "  Не проведено преобразование модели"_cp866;
inline constexpr auto kText9 = "     Не задан варьируемый параметр"_cp866;
inline constexpr auto kText10 = "Неправильно задан интервал варьирования"_cp866;
inline constexpr auto kText12 = "     Неправильно задан шаг обхода"_cp866;
inline constexpr auto kText13 = " Неправильное соединение в узле схемы"_cp866;
inline constexpr auto kText14 = "    Не заданы варьируемые параметры"_cp866;
inline constexpr auto kText16 = " Неправильно задан шаг или мин. симплекс"_cp866;
inline constexpr auto kText17 = "   Не задана желаемая характеристика"_cp866;
inline constexpr auto kText18 = "  Неправильно задано количество шагов"_cp866;
inline constexpr auto kText20 = "Неправильно заданы коэффициенты для блока"_cp866;
inline constexpr auto kText21 = "Невозможно преобразовать заданную модель"_cp866;
// The transformation refuses equivalent functions above degree 20, so the message says 20.
inline constexpr auto kText22 = "Порядок преобразованной модели больше 20"_cp866;

inline constexpr std::array<Message, 18> kMessages = {{
    {1, kText1.view(), 96},
    {2, kText2.view(), 96},
    {3, kText3.view(), 96},
    {4, kText4.view(), 96},
    {5, kText5.view(), 80},
    {6, kText6.view(), 96},
    {7, kText7.view(), 96},
    {9, kText9.view(), 96},
    {10, kText10.view(), 96},
    {12, kText12.view(), 96},
    {13, kText13.view(), 96},
    {14, kText14.view(), 96},
    {16, kText16.view(), 96},
    {17, kText17.view(), 96},
    {18, kText18.view(), 96},
    {20, kText20.view(), 88},
    {21, kText21.view(), 88},
    {22, kText22.view(), 88},
}};

// Searches by number because the table has gaps (8, 11, 15 and 19), so a number cannot serve as an
// index.
const Message* FindMessage(int number) {
    for (const Message& message : kMessages) {
        if (message.number == number)
            return &message;
    }
    return nullptr;
}

// The top and height repeat the literal 125 and 175 of ShowMessage's fill; a change to one needs
// the other, or the sweep would miss part of the panel.
inline constexpr int kPanelTop = 125;
inline constexpr int kPanelRows = 50;
inline constexpr int kSweepColumns = 58;
inline constexpr int kToneStepHz = 100;

// Exchanges the panel area between the pages one 8-pixel column at a time, with a rising tone.
void SweepPanel(ScreenContext& ctx, int shift) {
    GraphicsKernel& k = ctx.gfx;
    SetPages(k, 0, 0);
    AnimationPace pace(ctx.host, kMessageSweepMs, kSweepColumns);
    for (int i = 1; i <= kSweepColumns; ++i) {
        // With shift 48 the strips start at x = 56, 64 and so on up to 512, the last one ending at
        // 519. The shift has to be a multiple of 8 for each strip to stay within one byte.
        const int x = shift + 8 * i;
        // Width 7 keeps the strip to the one byte (8 pixels) at x.
        SetPages(k, 0, 0);
        MoveTo(k, x, kPanelTop);
        // Both strips are saved before either is overwritten, each in its own store area. With a
        // single area, the second save would destroy the first strip and the swap could not be
        // undone.
        BlockStore(k, 7, kPanelRows, kStoreArea, BlockDirection::Save);
        SetPages(k, 1, 1);
        BlockStore(k, 7, kPanelRows, kStoreArea2, BlockDirection::Save);
        BlockStore(k, 7, kPanelRows, kStoreArea, BlockDirection::Restore);
        SetPages(k, 0, 0);
        BlockStore(k, 7, kPanelRows, kStoreArea2, BlockDirection::Restore);
        // The pitch climbs from 100 Hz at the first column to 5800 Hz at the last.
        ctx.host.StartTone(i * kToneStepHz);
        pace.StepDone(i);
    }
    ctx.host.StopTone();
    // Replaces the Replace mode set by ShowMessage, so callers continue in Xor with colour 15.
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, 15);
}

}  // namespace

std::string_view MessageText(int number) {
    const Message* message = FindMessage(number);
    return message ? message->text : std::string_view{};
}

void ShowMessage(ScreenContext& ctx, int number, int shift) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    SetPages(k, 1, 1);
    SetColor(k, 0);
    FillRect(k, shift + 8, 125, shift + 472, 175);
    SetColor(k, 15);
    FrameRect(k, shift + 16, 130, shift + 464, 170);
    SetBackground(k, -1);
    // An unknown number still gets the framed panel, only without text, so HideMessage works the
    // same for it.
    if (const Message* message = FindMessage(number)) {
        TextAt(ctx, shift + message->column, 145, message->text);
    }
    SweepPanel(ctx, shift);
}

void HideMessage(ScreenContext& ctx, int /*number*/, int shift) {
    SweepPanel(ctx, shift);
}

// Blocks until a key arrives. The key itself is dropped, so Esc closes the panel just like another
// key.
void ShowMessageAndWait(ScreenContext& ctx, int number, int shift) {
    ShowMessage(ctx, number, shift);
    ReadKey(ctx.host);
    HideMessage(ctx, number, shift);
}

}  // namespace vorelin
