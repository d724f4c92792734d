/*
 * Answers the tf, margins and stepinfo commands, each by the same path: read the model, get a
 * transfer function, compute the figures, then print them as lines or as one JSON document. tf and
 * margins share ReadFunction, which gives either the whole scheme's function or the return ratio
 * of a loop opened at a block; stepinfo takes only the whole function. A step that yields no
 * function hands back the exit status to end with, and the callers return it unchanged.
 */
#include "tools/cli/cli_margins.h"

#include <array>
#include <optional>
#include <string_view>

#include "analysis/margins.h"
#include "analysis/step_figures.h"
#include "analysis/transient_response.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_json.h"
#include "tools/cli/cli_model.h"
#include "tools/cli/cli_opening.h"
#include "tools/cli/cli_options.h"

namespace vorelin {

namespace {

constexpr std::string_view kOpenTfUsage = "usage: vorelin-cli tf FILE [--open B] [--json]\n";
constexpr std::string_view kMarginsUsage = "usage: vorelin-cli margins FILE [--open B] [--json]\n";
constexpr std::string_view kStepInfoUsage = "usage: vorelin-cli stepinfo FILE [--json]\n";

// Coefficients are stored from index 1 with the highest power first, so counting down prints the
// constant term first. For degree 2 the order is c[3], c[2], c[1]. The JSON output keeps the
// stored order instead, so the two forms list the same polynomial in opposite directions.
void PrintAscending(std::ostream& out, std::string_view label, const PolyCoefs& c, int degree) {
    out << label << ':';
    for (int i = degree + 1; i >= 1; --i)
        out << ' ' << Number(c[i]);
    out << '\n';
}

// W itself, or the return ratio at --open B; on failure the exit status to end with.
OpenedLoop ReadFunction(std::span<const std::string> args, std::string_view usage,
                        std::ostream& err) {
    static constexpr std::array<OptionName, 1> kOptions = {{{"--open", false}}};
    const auto line = ParseNamedOptions(args, kOptions, usage, err);
    if (!line)
        return {std::nullopt, kCliFileError};
    // Slot 0 belongs to --open, the only entry of kOptions; empty means that the option was not
    // given.
    if (!(*line)[0]) {
        const TransformOutcome t = ReadAndTransform(args[1], err);
        return {t.tf, t.status};
    }
    // The untransformed model is needed here, because a loop is opened at a block and the
    // equivalent function no longer shows the blocks.
    const auto model = ReadAnyModel(args[1], err);
    if (!model)
        return {std::nullopt, kCliFileError};
    return OpenLoopOption(*model, *(*line)[0], usage, err);
}

int PrintOpenLoop(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                  bool json) {
    const OpenedLoop f = ReadFunction(args, kOpenTfUsage, err);
    // ReadFunction was given err, so only its status is passed on.
    if (!f.tf)
        return f.status;
    if (json) {
        PrintJson(out, {{"num", DescendingCoefficients(f.tf->Num, f.tf->NumDeg)},
                        {"den", DescendingCoefficients(f.tf->Den, f.tf->DenDeg)}});
        return kCliOk;
    }
    PrintAscending(out, "num", f.tf->Num, f.tf->NumDeg);
    PrintAscending(out, "den", f.tf->Den, f.tf->DenDeg);
    return kCliOk;
}

// A figure that may be none: its fields, or null.
template <typename Figure, typename Fields>
Json FigureJson(const std::optional<Figure>& figure, Fields fields) {
    // fields is called only when the figure exists, so the lambdas may read it without a check.
    // They must return Json, because both branches of the conditional need one type.
    return figure ? fields(*figure) : Json(nullptr);
}

Json OptionalJson(const std::optional<double>& value) {
    // null stands for a figure that is absent and also, through JsonNumber, for one that is not
    // finite.
    return value ? JsonNumber(*value) : Json(nullptr);
}

Json MarginsJson(const FrequencyMargins& m) {
    // Created as an array so that a function without crossovers gives [] and not null.
    Json phaseCrossovers = Json::array();
    for (const PhaseCrossover& c : m.phaseCrossovers)
        phaseCrossovers.push_back(
            {{"w", JsonNumber(c.frequency)}, {"gain_margin", JsonNumber(c.gainMargin)}});
    Json gainCrossovers = Json::array();
    for (const GainCrossover& c : m.gainCrossovers)
        gainCrossovers.push_back(
            {{"w", JsonNumber(c.frequency)}, {"phase_margin", JsonNumber(c.phaseMargin)}});
    return {
        {"phase_crossovers", phaseCrossovers},
        {"gain_crossovers", gainCrossovers},
        {"gain_margin", FigureJson(m.gainMargin,
                                   [](const GainMarginFigure& f) -> Json {
                                       // The lambda's return type has to be written out, since
                                       // none can be deduced from a braced list.
                                       return {{"factor", JsonNumber(f.factor)},
                                               {"db", JsonNumber(f.decibels)},
                                               {"w", JsonNumber(f.frequency)}};
                                   })},
        {"phase_margin",
         FigureJson(m.phaseMargin,
                    [](const PhaseMarginFigure& f) -> Json {
                        return {{"degrees", JsonNumber(f.degrees)}, {"w", JsonNumber(f.frequency)}};
                    })},
        {"stability_margin",
         FigureJson(
             m.stabilityMargin,
             [](const StabilityMarginFigure& f) -> Json {
                 return {{"distance", JsonNumber(f.distance)}, {"w", JsonNumber(f.frequency)}};
             })},
        {"peak_gain",
         {{"gain", JsonNumber(m.peakGain.gain)}, {"w", JsonNumber(m.peakGain.frequency)}}},
        {"bandwidth", OptionalJson(m.bandwidth)}};
}

// Crossovers take one line each and none at all when there are none, while each margin always has
// its line, with "none" for a missing one. A reader can therefore count on the margin lines but
// not on the crossover lines.
void PrintMarginLines(const FrequencyMargins& m, std::ostream& out) {
    for (const PhaseCrossover& c : m.phaseCrossovers)
        out << "phase-crossover " << Number(c.frequency) << ' ' << Number(c.gainMargin) << '\n';
    for (const GainCrossover& c : m.gainCrossovers)
        out << "gain-crossover " << Number(c.frequency) << ' ' << Number(c.phaseMargin) << '\n';
    out << "gain-margin";
    if (m.gainMargin) {
        out << ' ' << Number(m.gainMargin->factor) << ' ' << Number(m.gainMargin->decibels) << ' '
            << Number(m.gainMargin->frequency) << '\n';
    } else {
        out << " none\n";
    }
    out << "phase-margin";
    if (m.phaseMargin)
        out << ' ' << Number(m.phaseMargin->degrees) << ' ' << Number(m.phaseMargin->frequency)
            << '\n';
    else
        out << " none\n";
    out << "stability-margin";
    if (m.stabilityMargin)
        out << ' ' << Number(m.stabilityMargin->distance) << ' '
            << Number(m.stabilityMargin->frequency) << '\n';
    else
        out << " none\n";
    out << "peak-gain " << Number(m.peakGain.gain) << ' ' << Number(m.peakGain.frequency) << '\n';
    out << "bandwidth " << (m.bandwidth ? Number(*m.bandwidth) : "none") << '\n';
}

int PrintMargins(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 bool json) {
    const OpenedLoop f = ReadFunction(args, kMarginsUsage, err);
    if (!f.tf)
        return f.status;
    // Having a function does not guarantee margins: an empty result is refused with the same
    // message as a model that cannot be transformed.
    const std::optional<FrequencyMargins> m = ComputeMargins(*f.tf);
    if (!m) {
        Refusal(err, MessageId::ModelNotTransformable);
        return kCliRefused;
    }
    if (json)
        PrintJson(out, MarginsJson(*m));
    else
        PrintMarginLines(*m, out);
    return kCliOk;
}

std::string Optional(const std::optional<double>& value) {
    return value ? Number(*value) : "none";
}

Json StepFiguresJson(const StepFigures& f) {
    // An unstable response has no other keys, so a reader must look at "stable" before asking for
    // a figure.
    if (!f.stable)
        return {{"stable", false}};
    return {{"stable", true},
            {"final_value", JsonNumber(f.finalValue)},
            {"rise_time", OptionalJson(f.riseTime)},
            {"settling_time", OptionalJson(f.settlingTime)},
            {"settling_min", OptionalJson(f.settlingMin)},
            {"settling_max", OptionalJson(f.settlingMax)},
            {"overshoot", OptionalJson(f.overshoot)},
            {"undershoot", OptionalJson(f.undershoot)},
            {"peak", JsonNumber(f.peak)},
            {"peak_time", OptionalJson(f.peakTime)}};
}

void PrintStepFigureLines(const StepFigures& f, std::ostream& out) {
    out << "stable " << (f.stable ? "yes" : "no") << '\n';
    // Stops after "stable no", in step with the JSON form.
    if (!f.stable)
        return;
    out << "final-value " << Number(f.finalValue) << '\n';
    out << "rise-time " << Optional(f.riseTime) << '\n';
    out << "settling-time " << Optional(f.settlingTime) << '\n';
    out << "settling-min " << Optional(f.settlingMin) << '\n';
    out << "settling-max " << Optional(f.settlingMax) << '\n';
    out << "overshoot " << Optional(f.overshoot) << '\n';
    out << "undershoot " << Optional(f.undershoot) << '\n';
    out << "peak " << Number(f.peak) << '\n';
    out << "peak-time " << Optional(f.peakTime) << '\n';
}

int PrintStepInfo(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                  bool json) {
    // The count covers the command word and FILE. Any option is refused here, --open included, as
    // --json has already been taken out.
    if (args.size() != 2)
        return CommandLineError(err, kStepInfoUsage, "stepinfo takes FILE alone");
    const TransformOutcome t = ReadAndTransform(args[1], err);
    if (!t.tf)
        return t.status;
    // The function must be fit for a transient response before its step figures are computed; the
    // refusal carries its own message.
    if (const MessageId refusal = TransientRefusal(*t.tf); refusal != MessageId::None) {
        Refusal(err, refusal);
        return kCliRefused;
    }
    const std::optional<StepFigures> f = ComputeStepFigures(*t.tf);
    if (!f) {
        Refusal(err, MessageId::ModelNotTransformable);
        return kCliRefused;
    }
    // An unstable response also comes this way and ends with kCliOk: it is an answer, not a
    // refusal.
    if (json)
        PrintJson(out, StepFiguresJson(*f));
    else
        PrintStepFigureLines(*f, out);
    return kCliOk;
}

}  // namespace

// Whatever is not "tf" or "margins" goes to stepinfo, so the caller must pass only the three
// command words. An empty list also ends there and is refused by the count check.
int RunFiguresCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                      bool json) {
    if (!args.empty() && args[0] == "tf")
        return PrintOpenLoop(args, out, err, json);
    if (!args.empty() && args[0] == "margins")
        return PrintMargins(args, out, err, json);
    return PrintStepInfo(args, out, err, json);
}

}  // namespace vorelin
