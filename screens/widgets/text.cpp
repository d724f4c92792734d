/*
 * Draws text at a position and plays short tone sequences through the host.
 */
#include <array>
#include <span>

#include "screens/widgets/text.h"

namespace vorelin {

namespace {

// Longer text is cut, so 300 characters draw as the first 255.
inline constexpr std::size_t kMaxTextLength = 255;

struct Tone {
    int hertz;
    int milliseconds;
};

// The arrays are static, so the returned span stays valid after the call.
std::span<const Tone> TonesOf(BeepKind kind) {
    static constexpr std::array<Tone, 1> kRefusal = {{{300, 100}}};
    static constexpr std::array<Tone, 1> kClick = {{{1300, 10}}};
    static constexpr std::array<Tone, 3> kWindowOpens = {{{300, 100}, {600, 100}, {450, 100}}};
    static constexpr std::array<Tone, 3> kNoHelp = {{{50, 150}, {150, 125}, {30, 130}}};
    switch (kind) {
        case BeepKind::Refusal:
            return kRefusal;
        case BeepKind::Click:
            return kClick;
        case BeepKind::WindowOpens:
            return kWindowOpens;
        case BeepKind::NoHelp:
            return kNoHelp;
    }
    // A value outside the enum gives no tones, and Beep then only stops the speaker.
    return {};
}

}  // namespace

void TextAt(ScreenContext& ctx, int x, int y, std::string_view cp866Text) {
    MoveTo(ctx.gfx, x, y);
    OutText(ctx.gfx, cp866Text.substr(0, kMaxTextLength));
}

void Beep(ScreenContext& ctx, BeepKind kind) {
    for (const Tone& tone : TonesOf(kind)) {
        ctx.host.StartTone(tone.hertz);
        ctx.host.Pause(tone.milliseconds);
    }
    // Needed once, after the last tone; within a sequence the next StartTone takes over.
    ctx.host.StopTone();
}

}  // namespace vorelin
