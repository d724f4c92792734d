#include "tools/cli/cli_curves.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "analysis/frequency_response.h"
#include "analysis/transient_response.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_model.h"

namespace vorelin {

namespace {

constexpr std::string_view kFreqUsage = "usage: vorelin-cli freq FILE --kind K --from A --to B\n";
constexpr std::string_view kStepUsage =
    "usage: vorelin-cli step FILE --input I --time T --step H\n";

constexpr int kFrequencyKinds = 6;
constexpr int kInputKinds = 5;

std::optional<int> Integer(std::string_view text, int first, int last) {
    const std::optional<int> value = ParseWholeInteger(text);
    if (!value || *value < first || *value > last)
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

int Usage(std::ostream& err, std::string_view usage) {
    err << usage;
    return kCliFileError;
}

int Frequency(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    static constexpr std::array<std::string_view, 3> kOptions = {"--kind", "--from", "--to"};
    const auto line = ParseNamedOptions(args, kOptions);
    if (!line)
        return Usage(err, kFreqUsage);
    const auto kind = Integer((*line)[0], 1, kFrequencyKinds);
    const auto from = Real((*line)[1]);
    const auto to = Real((*line)[2]);
    if (!kind || !from || !to)
        return Usage(err, kFreqUsage);

    const TransformOutcome model = ReadAndTransform(args[1], err);
    if (!model.tf)
        return model.status;
    const EquivalentTF& tf = *model.tf;
    AnalysisSettings settings;
    settings.FreqKind = static_cast<std::int16_t>(*kind);
    settings.FreqStart = *from;
    settings.FreqFinish = *to;
    if (!FrequencyRangeValid(settings)) {
        Refusal(err, MessageId::WrongFrequencyRange);
        return kCliRefused;
    }
    CurveTable curve;
    ComputeFrequencyResponse(tf, settings, curve);
    const bool withFrequency = *kind == static_cast<int>(FrequencyKind::AmplitudePhase);
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        out << Number(curve[i].X) << ' ' << Number(curve[i].Y);
        if (withFrequency)
            out << ' ' << Number(curve[i].Freq);
        out << '\n';
    }
    return kCliOk;
}

class QuietObserver : public TransientObserver {
  public:
    void PointStored(int, double, double) override {}
    bool StopRequested(double) override { return false; }
};

int Step(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    static constexpr std::array<std::string_view, 3> kOptions = {"--input", "--time", "--step"};
    const auto line = ParseNamedOptions(args, kOptions);
    if (!line)
        return Usage(err, kStepUsage);
    const auto input = Integer((*line)[0], 1, kInputKinds);
    const auto time = Real((*line)[1]);
    const auto step = Real((*line)[2]);
    if (!input || !time || !step)
        return Usage(err, kStepUsage);

    const TransformOutcome model = ReadAndTransform(args[1], err);
    if (!model.tf)
        return model.status;
    const EquivalentTF& tf = *model.tf;
    // The transient screen's checks, in its order; then the model itself.
    if (*time <= 0) {
        Refusal(err, MessageId::WrongIntegrationTime);
        return kCliRefused;
    }
    if (*step <= 0 || *step >= *time) {
        Refusal(err, MessageId::WrongIntegrationStep);
        return kCliRefused;
    }
    if (const MessageId refusal = TransientRefusal(tf); refusal != MessageId::None) {
        Refusal(err, refusal);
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
        out << Number(curve[i].X) << ' ' << Number(curve[i].Y) << '\n';
    if (outcome.end == TransientEnd::Diverged) {
        err << "vorelin-cli: the response leaves the range of real numbers; the rows end at the "
               "last finite one\n";
    }
    return kCliOk;
}

}  // namespace

int RunCurveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "freq")
        return Frequency(args, out, err);
    return Step(args, out, err);
}

}  // namespace vorelin
