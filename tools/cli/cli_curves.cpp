#include "tools/cli/cli_curves.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "analysis/frequency_response.h"
#include "analysis/transient_response.h"
#include "tools/cli/cli.h"

namespace vorelin {

namespace {

constexpr std::string_view kFreqUsage = "usage: vorelin-cli freq FILE --kind K --from A --to B\n";
constexpr std::string_view kStepUsage =
    "usage: vorelin-cli step FILE --input I --time T --step H\n";

// The screens' messages for refused settings and models.
constexpr int kRangeRefused = 2;
constexpr int kTimeRefused = 5;
constexpr int kStepRefused = 6;

constexpr int kFrequencyKinds = 6;
constexpr int kInputKinds = 5;

// FILE followed by the three named options, each once, in any order.
struct CommandLine {
    std::string file;
    std::array<std::string, 3> values;
};

std::optional<CommandLine> ParseOptions(std::span<const std::string> args,
                                        const std::array<std::string_view, 3>& names) {
    if (args.size() != 8)
        return std::nullopt;
    CommandLine line{args[1], {}};
    std::array<bool, 3> seen{};
    for (std::size_t i = 2; i < args.size(); i += 2) {
        std::size_t slot = 0;
        while (slot < names.size() && args[i] != names[slot])
            ++slot;
        if (slot == names.size() || seen[slot])
            return std::nullopt;
        seen[slot] = true;
        line.values[slot] = args[i + 1];
    }
    return line;
}

std::optional<int> Integer(std::string_view text, int first, int last) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < first || value > last)
        return std::nullopt;
    return value;
}

// A finite decimal number taking the whole word.
std::optional<double> Real(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The model's equivalent function, or the exit status to end with after the message.
struct Transformed {
    std::optional<EquivalentTF> tf;
    int status = kCliOk;
};

Transformed ReadAndTransform(const std::string& path, const CurveCommandAccess& access,
                             std::ostream& err) {
    const std::optional<SchemeModel> model = access.readModel(path, err);
    if (!model)
        return {std::nullopt, kCliFileError};
    std::optional<EquivalentTF> tf = access.transform(*model, err);
    return {tf, tf ? kCliOk : kCliRefused};
}

int Usage(std::ostream& err, std::string_view usage) {
    err << usage;
    return kCliFileError;
}

int Frequency(std::span<const std::string> args, const CurveCommandAccess& access,
              std::ostream& out, std::ostream& err) {
    const auto line = ParseOptions(args, {"--kind", "--from", "--to"});
    if (!line)
        return Usage(err, kFreqUsage);
    const auto kind = Integer(line->values[0], 1, kFrequencyKinds);
    const auto from = Real(line->values[1]);
    const auto to = Real(line->values[2]);
    if (!kind || !from || !to)
        return Usage(err, kFreqUsage);

    const Transformed model = ReadAndTransform(line->file, access, err);
    if (!model.tf)
        return model.status;
    const EquivalentTF& tf = *model.tf;
    AnalysisSettings settings;
    settings.FreqKind = static_cast<std::int16_t>(*kind);
    settings.FreqStart = *from;
    settings.FreqFinish = *to;
    if (!FrequencyRangeValid(settings)) {
        access.refusal(err, kRangeRefused, {});
        return kCliRefused;
    }
    CurveTable curve;
    ComputeFrequencyResponse(tf, settings, curve);
    const bool withFrequency = *kind == static_cast<int>(FrequencyKind::AmplitudePhase);
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        out << access.number(curve[i].X) << ' ' << access.number(curve[i].Y);
        if (withFrequency)
            out << ' ' << access.number(curve[i].Freq);
        out << '\n';
    }
    return kCliOk;
}

class QuietObserver : public TransientObserver {
  public:
    void PointStored(int, double, double) override {}
    bool StopRequested() override { return false; }
};

int Step(std::span<const std::string> args, const CurveCommandAccess& access, std::ostream& out,
         std::ostream& err) {
    const auto line = ParseOptions(args, {"--input", "--time", "--step"});
    if (!line)
        return Usage(err, kStepUsage);
    const auto input = Integer(line->values[0], 1, kInputKinds);
    const auto time = Real(line->values[1]);
    const auto step = Real(line->values[2]);
    if (!input || !time || !step)
        return Usage(err, kStepUsage);

    const Transformed model = ReadAndTransform(line->file, access, err);
    if (!model.tf)
        return model.status;
    const EquivalentTF& tf = *model.tf;
    // The transient screen's checks, in its order; then the model itself.
    if (*time <= 0) {
        access.refusal(err, kTimeRefused, {});
        return kCliRefused;
    }
    if (*step <= 0 || *step >= *time) {
        access.refusal(err, kStepRefused, {});
        return kCliRefused;
    }
    if (const int refusal = TransientRefusal(tf); refusal != 0) {
        access.refusal(err, refusal, {});
        return kCliRefused;
    }
    AnalysisSettings settings;
    settings.InputKind = static_cast<std::int16_t>(*input);
    settings.SimTime = *time;
    settings.SimStep = *step;
    CurveTable curve;
    QuietObserver observer;
    const TransientOutcome outcome = ComputeTransient(tf, settings, curve, observer);
    for (int i = 1; i <= outcome.CurvePointCount; ++i)
        out << access.number(curve[i].X) << ' ' << access.number(curve[i].Y) << '\n';
    if (outcome.end == TransientEnd::Diverged) {
        err << "vorelin-cli: the response leaves the range of real numbers; the rows end at the "
               "last finite one\n";
    }
    return kCliOk;
}

}  // namespace

int RunCurveCommand(std::span<const std::string> args, const CurveCommandAccess& access,
                    std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "freq")
        return Frequency(args, access, out, err);
    return Step(args, access, out, err);
}

}  // namespace vorelin
