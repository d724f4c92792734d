#include "screens/report/print_report.h"

#include <vector>

#include "core/cp866.h"
#include "core/messages.h"
#include "host/printer_device.h"
#include "screens/report/printer_job.h"
#include "screens/report/report_texts.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/pop_up.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kBands = 44;
inline constexpr int kBandRows = 8;
inline constexpr int kLastBandRows = 6;
inline constexpr int kPictureWidth = 640;
// A pixel prints when its colour is dark grey or one of the light colours.
inline constexpr int kDarkestPrinted = 8;
// The editor's scheme has node rows 0..9 on bands 2, 6, ..., 38.
inline constexpr int kRowNumberedBands = 40;
inline constexpr int kBandsPerNodeRow = 4;
inline constexpr int kEditorPromptShift = 50;
inline constexpr int kAnalysisMessageShift = 48;
inline constexpr int kEditorMessageShift = 0;

// The Esc test while printing. Other keys found on the way are not the report's: they are
// kept and handed back to the host when the report ends, in the order they were typed.
class EscWatch {
  public:
    explicit EscWatch(Host& host) : host_(host) {}
    ~EscWatch() { GiveBack(); }
    EscWatch(const EscWatch&) = delete;
    EscWatch& operator=(const EscWatch&) = delete;

    bool EscPressed() {
        while (host_.KeyWaiting()) {
            const int byte = host_.ReadKey();
            if (byte == static_cast<int>(KeyByte::Esc))
                return true;
            kept_.push_back(static_cast<std::uint8_t>(byte));
            // An extended key keeps its scan code with it.
            if (byte == static_cast<int>(KeyByte::Extended) && host_.KeyWaiting())
                kept_.push_back(static_cast<std::uint8_t>(host_.ReadKey()));
        }
        return false;
    }

    void GiveBack() {
        if (!kept_.empty())
            host_.UnreadKeys(kept_);
        kept_.clear();
    }

  private:
    Host& host_;
    std::vector<std::uint8_t> kept_;
};

// Whether the person wants the report: the prompt, one key, the area given back.
bool PrinterReady(ScreenContext& ctx, int d) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    const PopUp popUp(k, {125 - d, 100, 445 - d, 150});
    SetColor(k, Colour::DarkGrey);
    FillRect(k, 125 - d, 100, 445 - d, 150);
    SetColor(k, Colour::White);
    FrameRect(k, 130 - d, 103, 440 - d, 147);
    SetColor(k, Colour::LightCyan);
    SetTransparentBackground(k);
    TextAt(ctx, 145 - d, 110, TextName::PrinterReady);
    TextAt(ctx, 145 - d, 130, TextName::PrinterKeys);
    // A click on the prompt is any key, one beside it Esc.
    PointerKeys pointer([d](const PointerEvent& event) {
        std::vector<std::uint8_t> keys;
        if (event.action != PointerAction::Click && event.action != PointerAction::RightClick)
            return keys;
        const bool inside =
            event.x >= 125 - d && event.x <= 445 - d && event.y >= 100 && event.y <= 150;
        keys.push_back(inside && event.action == PointerAction::Click
                           ? static_cast<std::uint8_t>(' ')
                           : static_cast<std::uint8_t>(KeyByte::Esc));
        return keys;
    });
    const PointerScope pointerScope(ctx.host, pointer);
    const Key key = ReadKey(ctx.host);
    popUp.Close();
    return !key.Is(KeyByte::Esc);
}

// A dotted grid over the graph in a colour that prints; it stays on the screen.
void DrawPrintedGrid(GraphicsKernel& k) {
    SetTransparentBackground(k);
    SetColor(k, Colour::DarkGrey);
    SetLineStyle(k, 0x1010);
    for (int i = 1; i <= 7; ++i) {
        MoveTo(k, 55 + 58 * i, 16);
        DrawLine(k, 55 + 58 * i, 314);
    }
    for (int i = 1; i <= 6; ++i) {
        MoveTo(k, 57, 15 + 43 * i);
        DrawLine(k, 519, 15 + 43 * i);
    }
    SetLineStyle(k, -1);
}

// The left margin of a band: ten spaces, or on the bands of the scheme's node rows the row's
// digit.
class BandMargin {
  public:
    explicit BandMargin(ReportSource source) : source_(source) {}
    void Write(PrinterJob& job, int band) {
        if (source_ == ReportSource::ModelEditor) {
            ++counter_;
            if (band < kRowNumberedBands && counter_ == kBandsPerNodeRow) {
                counter_ = 0;
                job.Text("        " + std::to_string(nextRow_++) + " ");
                return;
            }
        }
        job.Text("          ");
    }

  private:
    ReportSource source_;
    int counter_ = 1;
    int nextRow_ = 0;
};

// Returns false when Esc ended it.
bool SendPicture(ScreenContext& ctx, ReportSource source, PrinterJob& job, EscWatch& esc) {
    GraphicsKernel& k = ctx.gfx;
    if (source == ReportSource::AnalysisScreen)
        DrawPrintedGrid(k);
    job.EndLine();
    job.Bytes({27, 65, 8});
    job.Bytes({27, 33, 24});
    if (source == ReportSource::ModelEditor)
        job.TextLine("            A   B   C   D   E   F   G   H   I   K");
    else
        job.EndLine();
    BandMargin margin(source);
    for (int band = 0; band < kBands; ++band) {
        job.EndLine();
        margin.Write(job, band);
        job.Bytes({27, 76, 128, 2});
        const int rows = band == kBands - 1 ? kLastBandRows : kBandRows;
        for (int x = 0; x < kPictureWidth; ++x) {
            std::uint8_t dots = 0;
            for (int r = 0; r < rows; ++r) {
                if (GetPixel(k, x, kBandRows * band + r) >= kDarkestPrinted)
                    dots |= static_cast<std::uint8_t>(0x80 >> r);
            }
            job.Byte(dots);
        }
        if (esc.EscPressed())
            return false;
    }
    return true;
}

void Compose(ScreenContext& ctx, ReportSource source, ResultTable table, PrinterJob& job,
             EscWatch& esc) {
    const bool picture =
        source == ReportSource::ModelEditor || ctx.state.settings.OutputForm != OutputForm::Table;
    if (!picture) {
        AppendResultTable(
            job, ctx.state, table, [&esc] { return esc.EscPressed(); }, ctx.language);
        return;
    }
    if (SendPicture(ctx, source, job, esc) && source == ReportSource::ModelEditor)
        AppendCoefficientListing(job, ctx.state.model, ctx.language);
}

MessageId MessageFor(PrintOutcome outcome) {
    switch (outcome) {
        case PrintOutcome::Printed:
            break;
        case PrintOutcome::NotAFile:
            return MessageId::PrinterNotAFile;
        case PrintOutcome::WriteFailed:
            return MessageId::PrinterWriteFailed;
        case PrintOutcome::PictureFailed:
            return MessageId::PrinterPictureFailed;
    }
    return MessageId::None;
}

}  // namespace

void PrintReport(ScreenContext& ctx, ReportSource source, ResultTable table) {
    GraphicsKernel& k = ctx.gfx;
    const int d = source == ReportSource::ModelEditor ? kEditorPromptShift : 0;
    if (PrinterReady(ctx, d)) {
        PrinterJob job;
        EscWatch esc(ctx.host);
        try {
            Compose(ctx, source, table, job, esc);
        } catch (const QuitRequest&) {
            // Leaving the program: what was sent is on the paper.
            PrinterDevice(ctx.workDir).Print(job.Sent());
            throw;
        }
        // A failure waits for a key pressed after it is shown; the keys typed while printing
        // go back to the screen after that.
        const MessageId message = MessageFor(PrinterDevice(ctx.workDir).Print(job.Sent()));
        if (message != MessageId::None) {
            ShowMessageAndWait(
                ctx, message,
                source == ReportSource::ModelEditor ? kEditorMessageShift : kAnalysisMessageShift);
        }
        esc.GiveBack();
    }
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
}

}  // namespace vorelin
