/*
 * Tunes a model's coefficients from the command line. ParseFitLine checks the words and fills a
 * FitLine without opening a file; Fit then reads the model, resolves the coefficient names against
 * it, loads the desired points and asks for refusals before it starts a search. The search runs on
 * the CharacteristicObjective alone when only desired points are given, and on a
 * RequirementObjective, with the characteristic inside it if there is one, when figures are
 * bounded or minimised. Results are printed from the objective's state after the run, and the
 * tuned model is saved last.
 */
#include "tools/cli/cli_fit.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "analysis/characteristic_objective.h"
#include "analysis/frequency_response.h"
#include "analysis/optimisation/optimisation.h"
#include "analysis/optimisation/optimisation_checks.h"
#include "analysis/requirement_objective.h"
#include "analysis/transient_response.h"
#include "core/structure_file.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_json.h"
#include "tools/cli/cli_model.h"
#include "tools/cli/cli_options.h"

namespace vorelin {

namespace {

constexpr std::string_view kFitUsage =
    "usage: vorelin-cli fit FILE --coef B:num|den:K:MIN:MAX:STEP [--coef ...]\n"
    "                            --method rosenbrock|simplex|gauss|subplex --steps N\n"
    "                            [--target freq:KIND:FROM:TO|step:INPUT:TIME:STEP[:exact]\n"
    "                             --desired POINTS]\n"
    "                            [--spec FIGURE<=VALUE|FIGURE>=VALUE ...] [--minimise FIGURE]\n"
    "                            [--out OUT.mod] [--json]\n"
    "       FIGURE: overshoot undershoot rise-time settling-time peak gain-margin-db\n"
    "               phase-margin stability-margin bandwidth peak-gain\n";

// The amplitude-phase characteristic (kind 1) has no single ordinate to fit.
constexpr int kFirstFittedKind = 2;
// The list sizes serve as the upper limits of the 1-based numbers on the command line, so a kind
// added to either list is accepted here without another change.
constexpr int kFrequencyKinds = static_cast<int>(kAllFrequencyKinds.size());
constexpr int kInputKinds = static_cast<int>(kAllInputKinds.size());

// The reference stays text at this stage because resolving it needs the model, which is read only
// after the whole command line has been accepted.
struct CoefOption {
    std::string ref;  // "B:num:K" or "B:den:K"
    ParamRange range;
};

// The parsed command line. settings keeps its defaults except for the three fields that the chosen
// target sets, and hasDesired decides whether Fit builds a characteristic objective at all.
struct FitLine {
    std::string file;
    TargetKind target = TargetKind::Frequency;
    TransientMethod transientMethod = TransientMethod::Euler;
    AnalysisSettings settings;
    std::vector<CoefOption> coefs;
    SearchMethod method = SearchMethod::Rosenbrock;
    int steps = 0;
    std::string desired;
    bool hasDesired = false;
    Requirements requirements;
    std::optional<std::string> out;
};

// Returns the status as well, so that a caller can end with "return Usage(...)". Without a reason
// only the usage is printed, which suits callers whose helper was already given err to report on.
int Usage(std::ostream& err, std::string_view why = {}) {
    if (!why.empty())
        return CommandLineError(err, kFitUsage, why);
    err << kFitUsage;
    return kCliFileError;
}

// Empty parts are kept: "2::0" gives "2", "" and "0", and text without a colon gives one part, so
// callers can rely on the exact count. The parts are views into the argument and must not outlive
// it.
std::vector<std::string_view> SplitColons(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        // At the last part colon is npos, and npos - start is still at least the length left, so
        // substr takes the rest of the text.
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string_view::npos)
            return parts;
        start = colon + 1;
    }
}

// Both ends are included. Text that is no whole integer and a number out of range give the same
// nullopt, since the callers report them alike.
std::optional<int> IntegerIn(std::string_view text, int first, int last) {
    const std::optional<int> value = ParseWholeInteger(text);
    if (!value || *value < first || *value > last)
        return std::nullopt;
    return value;
}

// freq:KIND:FROM:TO or step:INPUT:TIME:STEP, the latter optionally with :exact, into the line's
// target and settings.
bool ParseTarget(std::string_view text, FitLine& line) {
    std::vector<std::string_view> parts = SplitColons(text);
    // Dropping the fifth part leaves the four that both target forms share. "freq:2:1:10:exact" is
    // not matched here, keeps five parts and is refused by the count below.
    if (parts.size() == 5 && parts[0] == "step" && parts[4] == "exact") {
        line.transientMethod = TransientMethod::Exact;
        parts.pop_back();
    }
    if (parts.size() != 4)
        return false;
    // The two numbers are parsed before the form is known because both forms end in two reals:
    // FROM and TO, or TIME and STEP. Whether they make sense together is left to TargetRefusal.
    const auto second = ParseNumberOption(parts[2]);
    const auto third = ParseNumberOption(parts[3]);
    if (!second || !third)
        return false;
    if (parts[0] == "freq") {
        const auto kind = IntegerIn(parts[1], kFirstFittedKind, kFrequencyKinds);
        if (!kind)
            return false;
        line.target = TargetKind::Frequency;
        // ChoiceNumbered may be dereferenced because IntegerIn has already limited the number to
        // the size of the same list.
        line.settings.FreqKind = *ChoiceNumbered(kAllFrequencyKinds, *kind);
        line.settings.FreqStart = *second;
        line.settings.FreqFinish = *third;
        return true;
    }
    if (parts[0] == "step") {
        const auto input = IntegerIn(parts[1], 1, kInputKinds);
        if (!input)
            return false;
        line.target = TargetKind::Transient;
        line.settings.InputKind = *ChoiceNumbered(kAllInputKinds, *input);
        line.settings.SimTime = *second;
        line.settings.SimStep = *third;
        return true;
    }
    return false;
}

// B:num|den:K:MIN:MAX:STEP; the coefficient itself is checked against the model later.
std::optional<CoefOption> ParseCoefOption(std::string_view text) {
    const std::vector<std::string_view> parts = SplitColons(text);
    if (parts.size() != 6)
        return std::nullopt;
    const auto min = ParseNumberOption(parts[3]);
    const auto max = ParseNumberOption(parts[4]);
    const auto step = ParseNumberOption(parts[5]);
    if (!min || !max || !step)
        return std::nullopt;
    // The reference is the first three parts with the two colons between them, cut from the
    // original text. For "2:num:0:0.1:10:0.5" that is 1 + 3 + 1 + 2 = 7 characters, "2:num:0".
    const std::size_t refLength = parts[0].size() + parts[1].size() + parts[2].size() + 2;
    return CoefOption{std::string(text.substr(0, refLength)), {*min, *max, *step}};
}

// The names are matched exactly, in lower case, and must agree with those listed in kFitUsage.
std::optional<SearchMethod> ParseMethod(std::string_view text) {
    if (text == "rosenbrock")
        return SearchMethod::Rosenbrock;
    if (text == "simplex")
        return SearchMethod::Simplex;
    if (text == "gauss")
        return SearchMethod::Gauss;
    if (text == "subplex")
        return SearchMethod::Subplex;
    return std::nullopt;
}

// FIGURE<=VALUE or FIGURE>=VALUE into requirements; false for a wrong or repeated bound.
bool ParseRequirement(std::string_view text, Requirements& requirements) {
    // An operator that is absent gives npos, the largest value, so min picks the one present, or
    // the earlier of two. In "overshoot<=5" it is 9: the name is the first 9 characters and the
    // value starts at 11.
    const std::size_t at = std::min(text.find("<="), text.find(">="));
    if (at == std::string_view::npos)
        return false;
    const auto figure = FigureNamed(text.substr(0, at));
    const auto value = ParseNumberOption(text.substr(at + 2));
    if (!figure || !value)
        return false;
    // Binds to the stored bound itself, so the assignment below writes into requirements. A figure
    // may have one bound of each kind, but a second of the same kind is refused rather than
    // replacing the first.
    std::optional<double>& bound =
        text[at] == '<' ? requirements[*figure].atMost : requirements[*figure].atLeast;
    if (bound)
        return false;
    bound = *value;
    return true;
}

// The command line into a FitLine; nullopt after the usage on err.
std::optional<FitLine> ParseFitLine(std::span<const std::string> args, std::ostream& err) {
    // The command word and FILE make two, and each option adds a name and a value, so a valid
    // count is even. This also keeps args[i + 1] in the loop within range; --json has no value and
    // arrives as a separate parameter.
    if (args.size() < 2 || args.size() % 2 != 0) {
        Usage(err);
        return std::nullopt;
    }
    FitLine line;
    line.file = args[1];
    // These flags record which single options were seen. A repeated one fails its condition, falls
    // through the whole chain with good still false, and is reported like an unknown option.
    bool target = false, method = false, steps = false, desired = false;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        bool good = false;
        if (name == "--target" && !target) {
            target = good = ParseTarget(value, line);
        } else if (name == "--coef") {
            const auto coef = ParseCoefOption(value);
            // Holding the count to kMaxOptParams here keeps Fit's indices within its arrays, which
            // run from 1 to kMaxOptParams.
            good = coef && line.coefs.size() < kMaxOptParams;
            if (good)
                line.coefs.push_back(*coef);
        } else if (name == "--method" && !method) {
            const auto m = ParseMethod(value);
            method = good = m.has_value();
            line.method = m.value_or(SearchMethod::Rosenbrock);
        } else if (name == "--steps" && !steps) {
            const auto n = ParseWholeInteger(value);
            steps = good = n.has_value();
            line.steps = n.value_or(0);
        } else if (name == "--desired" && !desired) {
            desired = good = true;
            line.desired = value;
        } else if (name == "--out" && !line.out) {
            good = true;
            line.out = value;
        } else if (name == "--spec") {
            good = ParseRequirement(value, line.requirements);
        } else if (name == "--minimise" && !line.requirements.minimise) {
            // A wrong figure name leaves minimise empty, but good is then false and the line is
            // abandoned, so the empty value is not taken for an option not given.
            line.requirements.minimise = FigureNamed(value);
            good = line.requirements.minimise.has_value();
        }
        if (!good) {
            Usage(err, "wrong or repeated option " + name + " " + value);
            return std::nullopt;
        }
    }
    if (!method || !steps) {
        Usage(err, "--method and --steps are needed");
        return std::nullopt;
    }
    // Either a complete target or at least one requirement must remain after this check. Fit
    // depends on it: without requirements it dereferences the characteristic objective, which
    // exists only when desired points were given.
    if (target != desired || (!desired && !line.requirements.Any())) {
        Usage(err,
              "--target and --desired go together, and are needed without --spec or "
              "--minimise");
        return std::nullopt;
    }
    line.hasDesired = desired;
    return line;
}

// "i y" lines, i = 1..101, "#" to the end of a line a comment; nullopt after a message.
std::optional<DesiredCurve> ReadDesired(const std::string& path, std::ostream& err) {
    const std::optional<std::string> contents = ReadTextFile(path, err);
    if (!contents)
        return std::nullopt;
    std::istringstream in(*contents);
    DesiredCurve desired;
    std::string text;
    // Counts blank and comment lines too, so that the number in the message is the line's place in
    // the file.
    for (int number = 1; std::getline(in, text); ++number) {
        // Without a "#" find gives npos and the whole line is kept.
        text = text.substr(0, text.find('#'));
        std::istringstream words(text);
        std::string index, value, extra;
        if (!(words >> index))
            continue;
        words >> value;
        const auto i = IntegerIn(index, 1, kDesiredPoints);
        const auto y = ParseNumberOption(value);
        // Reading into extra succeeds only if a third word follows, which makes the line wrong.
        if (!i || !y || (words >> extra)) {
            err << "vorelin-cli: " << path << ':' << number
                << ": wants a row 1..101 and its desired ordinate\n";
            return std::nullopt;
        }
        // Only the mark matters: the row is compared by its index.
        desired.DesiredX[*i] = 0;
        // A row given twice keeps the ordinate of its later line.
        desired.DesiredY[*i] = *y;
    }
    return desired;
}

// The screens' checks of the target's settings and of the model under them.
MessageId TargetRefusal(const FitLine& line, const EquivalentTF& tf) {
    const AnalysisSettings& s = line.settings;
    if (line.target == TargetKind::Frequency)
        return FrequencyRangeValid(s) ? MessageId::None : MessageId::WrongFrequencyRange;
    // The time and step are checked before the model, so wrong settings are reported first when
    // both would be refused.
    if (const MessageId refusal = TransientSettingsRefusal(s.SimTime, s.SimStep);
        refusal != MessageId::None) {
        return refusal;
    }
    return TransientRefusal(tf);
}

// "B:num:K" or "B:den:K".
std::string CoefName(CoefRef ref) {
    // One row number covers both polynomials: rows up to kMaxBlocks are numerators and those above
    // are the denominators of the same blocks. Indices start at 1 for power 0, so row kMaxBlocks +
    // 3 with index 2 is named "3:den:1".
    const bool numerator = ref.row <= kMaxBlocks;
    const int block = numerator ? ref.row : ref.row - kMaxBlocks;
    return std::to_string(block) + (numerator ? ":num:" : ":den:") + std::to_string(ref.index - 1);
}

// Failures that have a message of their own are reported as refusals; the rest get a sentence
// here. The default branch words anything but missing rows as a value that is not finite, so a new
// TrialFailure without a message needs its own case.
void TunedPointFailed(std::ostream& err, TrialFailure failure) {
    if (const MessageId message = TrialFailureMessage(failure); message != MessageId::None) {
        Refusal(err, message);
        return;
    }
    err << "vorelin-cli: the tuned coefficients give no deviation: ";
    switch (failure) {
        case TrialFailure::RowsMissing:
            err << "a desired row lies beyond the rows the response stores\n";
            break;
        default:
            err << "it is not a finite number\n";
            break;
    }
}

// count is the number of parameters in use; entries above it in params and result were not set by
// the command line. The order is that of the --coef options.
void PrintCoefficients(std::ostream& out, const IndexedArray<CoefRef, 1, kMaxOptParams>& params,
                       int count, const OptimisationResult& result) {
    for (int i = 1; i <= count; ++i)
        out << CoefName(params[i]) << ' ' << Number(result.best[i]) << '\n';
}

Json CoefsJson(const IndexedArray<CoefRef, 1, kMaxOptParams>& params, int count,
               const OptimisationResult& result) {
    Json coefs = Json::array();
    for (int i = 1; i <= count; ++i)
        coefs.push_back({{"coef", CoefName(params[i])}, {"value", JsonNumber(result.best[i])}});
    return coefs;
}

// "FIGURE VALUE <= BOUND" (or >=) per bound, VALUE "none" where the figure is none.
void PrintRequirements(std::ostream& out, const Requirements& requirements,
                       const FigureValues& figures) {
    // The cast relies on the Figure values running from 0 to kFigureCount - 1. A figure bounded on
    // both sides gives two lines with the same reached value.
    for (int i = 0; i < kFigureCount; ++i) {
        const auto figure = static_cast<Figure>(i);
        const std::optional<double>& value = figures[figure];
        const std::string reached = value ? Number(*value) : "none";
        if (const auto bound = requirements[figure].atMost)
            out << FigureName(figure) << ' ' << reached << " <= " << Number(*bound) << '\n';
        if (const auto bound = requirements[figure].atLeast)
            out << FigureName(figure) << ' ' << reached << " >= " << Number(*bound) << '\n';
    }
}

// Without --out this succeeds and writes nothing. It is called after the results are printed, so a
// failed write still leaves them on out and changes only the exit status.
int Save(const FitLine& line, const SchemeModel& tuned, std::ostream& err) {
    if (line.out && !SaveStructure(tuned, *line.out)) {
        FileError(err, *line.out, "cannot be written");
        return kCliFileError;
    }
    return kCliOk;
}

// The order of the steps decides which error is reported when several apply: the model file, the
// coefficients, the points file, the transform, then the refusals.
int Fit(const FitLine& line, std::ostream& out, std::ostream& err, bool json) {
    const auto model = ReadAnyModel(line.file, err);
    if (!model)
        return kCliFileError;
    IndexedArray<CoefRef, 1, kMaxOptParams> params;
    OptimisationProblem problem;
    problem.count = static_cast<int>(line.coefs.size());
    problem.method = line.method;
    problem.steps = line.steps;
    for (int i = 1; i <= problem.count; ++i) {
        const CoefOption& option = line.coefs[static_cast<std::size_t>(i - 1)];
        const auto ref = ParseCoefficient(option.ref, *model, err);
        if (!ref)
            return Usage(err);
        for (int j = 1; j < i; ++j) {
            // Compares the resolved references rather than the option texts, since tuning one
            // coefficient through two parameters would let each overwrite the other.
            if (params[j] == *ref)
                return Usage(err, "coefficient tuned twice: --coef " + option.ref);
        }
        params[i] = *ref;
        problem.ranges[i] = option.range;
        // The search starts from the coefficient's present value in the model.
        problem.start[i] = model->Coef[ref->row][ref->index];
    }
    // Without --desired this stays a default curve, so that OptimisationRefusal below can be given
    // one in either case.
    std::optional<DesiredCurve> desired = DesiredCurve{};
    if (line.hasDesired) {
        desired = ReadDesired(line.desired, err);
        if (!desired)
            return Usage(err);
    }

    const auto tf = Transform(*model, err);
    if (!tf)
        return kCliRefused;
    const bool required = line.requirements.Any();
    // Both checks are evaluated when the list is built, and the loop then reports the first
    // refusal, so one about the target comes before one about the search.
    for (const MessageId refusal :
         {line.hasDesired ? TargetRefusal(line, *tf) : MessageId::None,
          OptimisationRefusal(problem.count, problem.ranges, problem.method, *desired,
                              problem.steps, required)}) {
        if (refusal != MessageId::None) {
            Refusal(err, refusal);
            return kCliRefused;
        }
    }

    // Declared at this level because the requirement objective below is given its address and must
    // not outlive it.
    std::optional<CharacteristicObjective> characteristic;
    if (line.hasDesired) {
        characteristic.emplace(*model, params, *tf, line.settings, *desired, line.target);
        characteristic->SetTransientMethod(line.transientMethod);
    }
    OptimisationObserver quiet;
    if (!required) {
        const OptimisationResult result = RunOptimisation(problem, *characteristic, quiet);
        // Checked before anything is printed or saved, so a failed run leaves out empty and writes
        // no model.
        if (characteristic->Failure() != TrialFailure::None) {
            TunedPointFailed(err, characteristic->Failure());
            return kCliRefused;
        }
        if (json) {
            PrintJson(out, {{"coefs", CoefsJson(params, problem.count, result)},
                            {"deviation", JsonNumber(result.deviation)},
                            {"evaluations", result.evaluations}});
        } else {
            PrintCoefficients(out, params, problem.count, result);
            out << "deviation " << Number(result.deviation) << '\n';
            out << "evaluations " << result.evaluations << '\n';
        }
        return Save(line, characteristic->Model(), err);
    }

    // A null characteristic means that no desired points were given; the deviation is then neither
    // printed nor put in the document.
    RequirementObjective objective(*model, params, *tf, line.requirements,
                                   characteristic ? &*characteristic : nullptr);
    const OptimisationResult result = RunOptimisation(problem, objective, quiet);
    if (objective.Failure() != TrialFailure::None) {
        TunedPointFailed(err, objective.Failure());
        return kCliRefused;
    }
    if (json) {
        Json bounds = Json::array();
        for (int i = 0; i < kFigureCount; ++i) {
            const auto figure = static_cast<Figure>(i);
            const std::optional<double>& value = objective.Figures()[figure];
            const FigureBounds& b = line.requirements[figure];
            // Up to two entries per figure, with atMost first as in the text output. A figure with
            // no bound, such as one that is only minimised, does not appear.
            for (const auto& [bound, side] :
                 {std::pair{b.atMost, "<="}, std::pair{b.atLeast, ">="}}) {
                if (bound) {
                    bounds.push_back({{"figure", std::string(FigureName(figure))},
                                      {"value", value ? JsonNumber(*value) : Json(nullptr)},
                                      {"bound", JsonNumber(*bound)},
                                      {"side", side}});
                }
            }
        }
        Json document = {{"coefs", CoefsJson(params, problem.count, result)},
                         {"met", objective.Met()},
                         {"requirements", bounds},
                         {"evaluations", result.evaluations}};
        // The document keeps the order of insertion, so the deviation, when present, is its last
        // key.
        if (line.hasDesired)
            document["deviation"] = JsonNumber(objective.Deviation());
        PrintJson(out, document);
        return Save(line, objective.Model(), err);
    }
    PrintCoefficients(out, params, problem.count, result);
    // Bounds that are not met are a result and not an error: the tuned model is still saved and
    // the exit status does not change.
    out << "met " << (objective.Met() ? "yes" : "no") << '\n';
    PrintRequirements(out, line.requirements, objective.Figures());
    if (line.hasDesired)
        out << "deviation " << Number(objective.Deviation()) << '\n';
    out << "evaluations " << result.evaluations << '\n';
    return Save(line, objective.Model(), err);
}

}  // namespace

int RunFitCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                  bool json) {
    const auto line = ParseFitLine(args, err);
    if (!line)
        return kCliFileError;
    return Fit(*line, out, err, json);
}

}  // namespace vorelin
