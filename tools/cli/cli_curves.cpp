/*
 * Computes a frequency characteristic or a step-by-step response from the equivalent transfer
 * function of a model and prints the curve as rows or as one JSON document. Both commands follow
 * one path: options are parsed, the model is read and reduced, the settings are checked, and the
 * curve table is filled and then printed from index 1. Rows go to the output stream, while
 * warnings, progress and refusals go to the error stream, so redirected output holds nothing but
 * numbers. For a response, an observer object handed to the computation reports progress and must
 * be gone before later messages are written.
 */
#include "tools/cli/cli_curves.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "analysis/euler_step_limit.h"
#include "analysis/exact_transient.h"
#include "analysis/frequency_response.h"
#include "analysis/transient_response.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_json.h"
#include "tools/cli/cli_model.h"
#include "tools/cli/cli_options.h"

namespace vorelin {

namespace {

constexpr std::string_view kFreqUsage =
    "usage: vorelin-cli freq FILE --kind K --from A --to B [--json]\n";
constexpr std::string_view kStepUsage =
    "usage: vorelin-cli step FILE --input I --time T --step H [--max-steps N] [--json] "
    "[--method euler|exact]\n";

// The upper limits of --kind and --input follow the lists, so a kind added there is accepted here
// without further change.
constexpr int kFrequencyKinds = static_cast<int>(kAllFrequencyKinds.size());
constexpr int kInputKinds = static_cast<int>(kAllInputKinds.size());

int Frequency(std::span<const std::string> args, std::ostream& out, std::ostream& err, bool json) {
    static constexpr std::array<OptionName, 3> kOptions = {{{"--kind"}, {"--from"}, {"--to"}}};
    const auto line = ParseNamedOptions(args, kOptions, kFreqUsage, err);
    if (!line)
        return kCliFileError;
    const auto kind = WholeOption("--kind", *(*line)[0], 1, kFrequencyKinds, kFreqUsage, err);
    if (!kind)
        return kCliFileError;
    const auto from = RealOption("--from", *(*line)[1], kFreqUsage, err);
    if (!from)
        return kCliFileError;
    const auto to = RealOption("--to", *(*line)[2], kFreqUsage, err);
    if (!to)
        return kCliFileError;

    const TransformOutcome model = ReadAndTransform(args[1], err);
    // When there is no function, status already holds the exit code that tells an unreadable file
    // from a refused scheme.
    if (!model.tf)
        return model.status;
    const EquivalentTF& tf = *model.tf;
    AnalysisSettings settings;
    // WholeOption has held the number to 1..kFrequencyKinds, which is why the looked-up choice is
    // dereferenced without a test.
    settings.FreqKind = *ChoiceNumbered(kAllFrequencyKinds, *kind);
    settings.FreqStart = *from;
    settings.FreqFinish = *to;
    // The range is judged together with the kind, so both must be in settings before this call.
    if (!FrequencyRangeValid(settings)) {
        Refusal(err, MessageId::WrongFrequencyRange);
        return kCliRefused;
    }
    CurveTable curve;
    ComputeFrequencyResponse(tf, settings, curve);
    // The other kinds omit the frequency column. The JSON branch below gathers w for each kind but
    // adds it to the document under this same condition.
    const bool withFrequency = settings.FreqKind == FrequencyKind::AmplitudePhase;
    if (json) {
        Json x = Json::array(), y = Json::array(), w = Json::array();
        for (int i = 1; i <= kFrequencyPoints; ++i) {
            x.push_back(JsonNumber(curve[i].X));
            y.push_back(JsonNumber(curve[i].Y));
            w.push_back(JsonNumber(curve[i].Freq));
        }
        Json document = {{"kind", *kind}, {"from", *from}, {"to", *to}, {"x", x}, {"y", y}};
        if (withFrequency)
            document["w"] = w;
        PrintJson(out, document);
        return kCliOk;
    }
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        out << Number(curve[i].X) << ' ' << Number(curve[i].Y);
        if (withFrequency)
            out << ' ' << Number(curve[i].Freq);
        out << '\n';
    }
    return kCliOk;
}

// Without a limit of its own a run of more steps than this is refused: it would take hours.
constexpr double kDefaultMaxSteps = 1e10;
// Above this many steps the count is told before the run starts.
constexpr double kStepsWorthTelling = 1e9;
// The largest N that --max-steps accepts; N is then compared with the step count as a double.
constexpr double kMaxStepsLimit = 1e18;

// Tells the time reached on a terminal, from a second into the run on, twice a second.
class ProgressObserver : public TransientObserver {
  public:
    ProgressObserver(std::ostream& err, bool terminal, double finalTime)
        : err_(err),
          terminal_(terminal),
          finalTime_(finalTime),
          start_(Clock::now()),
          nextLine_(start_ + std::chrono::seconds(1)) {}
    // Progress lines end without a newline, so one is added here if any was shown; otherwise the
    // next message would continue on the same line.
    ~ProgressObserver() override {
        if (shown_)
            err_ << '\n';
    }

    // Nothing to do per point: the rows are printed from the curve table after the run.
    void PointStored(int, double, double) override {}
    // Used as a regular chance to look at the clock; it returns false on each path, so this
    // observer does not end a run. Off a terminal it returns before reading the clock.
    bool StopRequested(double reached) override {
        if (!terminal_)
            return false;
        const Clock::time_point now = Clock::now();
        if (now < nextLine_)
            return false;
        // Counted from now rather than from the time that was due, so a late call is not followed
        // by a burst of lines.
        nextLine_ = now + std::chrono::milliseconds(500);
        char line[96];
        // The carriage return rewrites the same line, and the trailing spaces cover what a longer
        // earlier line left behind. With 25 reached of 100 it reads "t = 25 of 100 (25 %)".
        std::snprintf(line, sizeof line, "\rvorelin-cli: t = %.6g of %.6g (%.0f %%)   ", reached,
                      finalTime_, 100 * reached / finalTime_);
        err_ << line << std::flush;
        shown_ = true;
        return false;
    }
    int StopTestInterval() const override { return 1 << 16; }

  private:
    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    bool terminal_;
    double finalTime_;
    Clock::time_point start_;
    // Has to stay declared after start_: members are initialized in declaration order, and this
    // one is computed from start_.
    Clock::time_point nextLine_;
    bool shown_ = false;
};

int Step(std::span<const std::string> args, std::ostream& out, std::ostream& err,
         bool errIsTerminal, bool json) {
    // The entries marked false may be absent, so indices 3 and 4 are tested before use, while 0 to
    // 2 are dereferenced directly.
    static constexpr std::array<OptionName, 5> kOptions = {
        {{"--input"}, {"--time"}, {"--step"}, {"--max-steps", false}, {"--method", false}}};
    const auto line = ParseNamedOptions(args, kOptions, kStepUsage, err);
    if (!line)
        return kCliFileError;
    const auto input = WholeOption("--input", *(*line)[0], 1, kInputKinds, kStepUsage, err);
    if (!input)
        return kCliFileError;
    const auto time = RealOption("--time", *(*line)[1], kStepUsage, err);
    if (!time)
        return kCliFileError;
    const auto step = RealOption("--step", *(*line)[2], kStepUsage, err);
    if (!step)
        return kCliFileError;
    double maxSteps = kDefaultMaxSteps;
    if ((*line)[3]) {
        const auto given =
            WholeOption("--max-steps", *(*line)[3], 1, kMaxStepsLimit, kStepUsage, err);
        if (!given)
            return kCliFileError;
        maxSteps = *given;
    }
    TransientMethod method = TransientMethod::Euler;
    // An absent --method keeps Euler; a word other than the two known ones is a command line
    // error, found before the model is read.
    if (const auto& given = (*line)[4]) {
        if (*given == "exact") {
            method = TransientMethod::Exact;
        } else if (*given != "euler") {
            return CommandLineError(err, kStepUsage,
                                    "--method wants euler or exact, not \"" + *given + "\"");
        }
    }
    const bool exact = method == TransientMethod::Exact;

    const TransformOutcome model = ReadAndTransform(args[1], err);
    if (!model.tf)
        return model.status;
    const EquivalentTF& tf = *model.tf;
    // The transient screen's checks, in its order; then the model itself.
    if (const MessageId refusal = TransientSettingsRefusal(*time, *step);
        refusal != MessageId::None) {
        // Within 0 < step < time the one reason left is a step lost against the time.
        const bool lost = refusal == MessageId::WrongIntegrationStep && *step > 0 && *step < *time;
        Refusal(err, refusal, lost ? "(the step no longer advances the time)" : "");
        return kCliRefused;
    }
    if (const MessageId refusal = TransientRefusal(tf); refusal != MessageId::None) {
        Refusal(err, refusal);
        return kCliRefused;
    }
    const double steps = TransientStepCount(*time, *step) - 1;
    char count[32];
    // Written in full rather than with an exponent, so that the user can compare it with the N of
    // --max-steps: 1e10 reads 10000000000.
    std::snprintf(count, sizeof count, "%.0f", steps);
    // The exact run costs one product per stored row, whatever the number of steps.
    if (steps > maxSteps && !exact) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.0f", maxSteps);
        err << "vorelin-cli: the run takes " << count << " steps, more than " << limit
            << "; --max-steps N allows up to N\n";
        return kCliRefused;
    }
    if (steps > kStepsWorthTelling && !exact)
        err << "vorelin-cli: the run takes " << count << " steps\n";
    // A warning and not a refusal: the run goes on with the step given. The exact method is not
    // subject to Euler's limit and skips the test.
    if (const auto limit = exact ? std::nullopt : EulerStepLimitExceeded(tf, *step)) {
        err << "vorelin-cli: the step is too large for this model (Euler's method leaves it "
               "unstable); steps below "
            << Number(*limit) << " keep it stable\n";
    }

    AnalysisSettings settings;
    settings.InputKind = *ChoiceNumbered(kAllInputKinds, *input);
    settings.SimTime = *time;
    settings.SimStep = *step;
    CurveTable curve;
    TransientOutcome outcome;
    {
        // The inner scope destroys the observer right after the run, which ends its progress line
        // before the divergence message below is written.
        ProgressObserver observer(err, errIsTerminal, *time);
        outcome = exact ? ComputeExactTransient(tf, settings, curve, observer)
                        : ComputeTransient(tf, settings, curve, observer);
    }
    const bool diverged = outcome.end == TransientEnd::Diverged;
    if (json) {
        Json t = Json::array(), y = Json::array();
        // The table is filled up to CurvePointCount; a run that diverged stops short, and entries
        // beyond that count are not part of the curve.
        for (int i = 1; i <= outcome.CurvePointCount; ++i) {
            t.push_back(JsonNumber(curve[i].X));
            y.push_back(JsonNumber(curve[i].Y));
        }
        PrintJson(out, {{"input", *input},
                        {"time", *time},
                        {"step", *step},
                        {"t", t},
                        {"y", y},
                        {"diverged", diverged}});
    } else {
        for (int i = 1; i <= outcome.CurvePointCount; ++i)
            out << Number(curve[i].X) << ' ' << Number(curve[i].Y) << '\n';
    }
    // Told on the error stream in both output forms. The exit status stays 0, so a script has to
    // read "diverged" or this message.
    if (diverged) {
        err << "vorelin-cli: the response leaves the range of real numbers; the rows end at the "
               "last finite one\n";
    }
    return kCliOk;
}

}  // namespace

// Whatever is not "freq", an empty list included, goes to Step, so the caller must pass just these
// two commands here.
int RunCurveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                    bool errIsTerminal, bool json) {
    if (!args.empty() && args[0] == "freq")
        return Frequency(args, out, err, json);
    return Step(args, out, err, errIsTerminal, json);
}

}  // namespace vorelin
