#include "tools/cli/cli_margins.h"

#include <array>
#include <optional>
#include <string_view>

#include "analysis/loop_opening.h"
#include "analysis/margins.h"
#include "analysis/step_figures.h"
#include "analysis/transient_response.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_model.h"
#include "tools/cli/cli_options.h"

namespace vorelin {

namespace {

constexpr std::string_view kOpenTfUsage = "usage: vorelin-cli tf FILE [--open B]\n";
constexpr std::string_view kMarginsUsage = "usage: vorelin-cli margins FILE [--open B]\n";
constexpr std::string_view kStepInfoUsage = "usage: vorelin-cli stepinfo FILE\n";

void PrintAscending(std::ostream& out, std::string_view label, const PolyCoefs& c, int degree) {
    out << label << ':';
    for (int i = degree + 1; i >= 1; --i)
        out << ' ' << Number(c[i]);
    out << '\n';
}

// W itself, or the return ratio at --open B; on failure the exit status to end with.
struct OpenOutcome {
    std::optional<EquivalentTF> tf;
    int status = kCliOk;
};

OpenOutcome ReadFunction(std::span<const std::string> args, std::string_view usage,
                         std::ostream& err) {
    static constexpr std::array<OptionName, 1> kOptions = {{{"--open", false}}};
    const auto line = ParseNamedOptions(args, kOptions, usage, err);
    if (!line)
        return {std::nullopt, kCliFileError};
    if (!(*line)[0]) {
        const TransformOutcome t = ReadAndTransform(args[1], err);
        return {t.tf, t.status};
    }
    const auto block = ParseWholeInteger(*(*line)[0]);
    const auto model = ReadAnyModel(args[1], err);
    if (!model)
        return {std::nullopt, kCliFileError};
    if (!block || *block < 1 || *block > model->BlockCount) {
        CommandLineError(
            err, usage,
            "--open wants the number of a block of the model, not \"" + *(*line)[0] + "\"");
        return {std::nullopt, kCliFileError};
    }
    if (!PassesEditorChecks(*model, err))
        return {std::nullopt, kCliRefused};
    const LoopOpening opening = OpenLoopAt(*model, *block);
    switch (opening.status) {
        case LoopOpeningStatus::Ok:
            return {opening.result.tf, kCliOk};
        case LoopOpeningStatus::NoSuchBlock:
            CommandLineError(err, usage,
                             "block " + std::to_string(*block) + " is not a block of the model");
            return {std::nullopt, kCliFileError};
        case LoopOpeningStatus::NotOnLoop:
            err << "vorelin-cli: block " << *block << " lies on no loop\n";
            return {std::nullopt, kCliRefused};
        case LoopOpeningStatus::Refused:
            break;
    }
    const MessageId refusal = TransformRefusal(opening.result);
    Refusal(err, refusal == MessageId::None ? MessageId::ModelNotTransformable : refusal,
            "(the loop opened at block " + std::to_string(*block) + ")");
    return {std::nullopt, kCliRefused};
}

int PrintOpenLoop(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const OpenOutcome f = ReadFunction(args, kOpenTfUsage, err);
    if (!f.tf)
        return f.status;
    PrintAscending(out, "num", f.tf->Num, f.tf->NumDeg);
    PrintAscending(out, "den", f.tf->Den, f.tf->DenDeg);
    return kCliOk;
}

int PrintMargins(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const OpenOutcome f = ReadFunction(args, kMarginsUsage, err);
    if (!f.tf)
        return f.status;
    const std::optional<FrequencyMargins> m = ComputeMargins(*f.tf);
    if (!m) {
        Refusal(err, MessageId::ModelNotTransformable);
        return kCliRefused;
    }
    for (const PhaseCrossover& c : m->phaseCrossovers)
        out << "phase-crossover " << Number(c.frequency) << ' ' << Number(c.gainMargin) << '\n';
    for (const GainCrossover& c : m->gainCrossovers)
        out << "gain-crossover " << Number(c.frequency) << ' ' << Number(c.phaseMargin) << '\n';
    out << "gain-margin";
    if (m->gainMargin) {
        out << ' ' << Number(m->gainMargin->factor) << ' ' << Number(m->gainMargin->decibels) << ' '
            << Number(m->gainMargin->frequency) << '\n';
    } else {
        out << " none\n";
    }
    out << "phase-margin";
    if (m->phaseMargin)
        out << ' ' << Number(m->phaseMargin->degrees) << ' ' << Number(m->phaseMargin->frequency)
            << '\n';
    else
        out << " none\n";
    out << "stability-margin";
    if (m->stabilityMargin)
        out << ' ' << Number(m->stabilityMargin->distance) << ' '
            << Number(m->stabilityMargin->frequency) << '\n';
    else
        out << " none\n";
    out << "peak-gain " << Number(m->peakGain.gain) << ' ' << Number(m->peakGain.frequency) << '\n';
    out << "bandwidth " << (m->bandwidth ? Number(*m->bandwidth) : "none") << '\n';
    return kCliOk;
}

std::string Optional(const std::optional<double>& value) {
    return value ? Number(*value) : "none";
}

int PrintStepInfo(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2)
        return CommandLineError(err, kStepInfoUsage, "stepinfo takes FILE alone");
    const TransformOutcome t = ReadAndTransform(args[1], err);
    if (!t.tf)
        return t.status;
    if (const MessageId refusal = TransientRefusal(*t.tf); refusal != MessageId::None) {
        Refusal(err, refusal);
        return kCliRefused;
    }
    const std::optional<StepFigures> f = ComputeStepFigures(*t.tf);
    if (!f) {
        Refusal(err, MessageId::ModelNotTransformable);
        return kCliRefused;
    }
    out << "stable " << (f->stable ? "yes" : "no") << '\n';
    if (!f->stable)
        return kCliOk;
    out << "final-value " << Number(f->finalValue) << '\n';
    out << "rise-time " << Optional(f->riseTime) << '\n';
    out << "settling-time " << Optional(f->settlingTime) << '\n';
    out << "settling-min " << Optional(f->settlingMin) << '\n';
    out << "settling-max " << Optional(f->settlingMax) << '\n';
    out << "overshoot " << Optional(f->overshoot) << '\n';
    out << "undershoot " << Optional(f->undershoot) << '\n';
    out << "peak " << Number(f->peak) << '\n';
    out << "peak-time " << Optional(f->peakTime) << '\n';
    return kCliOk;
}

}  // namespace

int RunFiguresCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "tf")
        return PrintOpenLoop(args, out, err);
    if (!args.empty() && args[0] == "margins")
        return PrintMargins(args, out, err);
    return PrintStepInfo(args, out, err);
}

}  // namespace vorelin
