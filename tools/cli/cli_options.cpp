/*
 * Sorts a command's words into option values and reads numbers from them. ParseNamedOptions
 * matches names and keeps the values as text; RealOption and WholeOption convert one value each,
 * both through ParseNumberOption. That function stays silent on failure, while the others report
 * through CommandLineError.
 */
#include "tools/cli/cli_options.h"

#include <charconv>
#include <cmath>

#include "tools/cli/cli.h"

namespace vorelin {

namespace {

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

int CommandLineError(std::ostream& err, std::string_view usage, std::string_view detail) {
    err << usage << "vorelin-cli: " << detail << '\n';
    return kCliFileError;
}

std::optional<std::vector<std::optional<std::string>>> ParseNamedOptions(
    std::span<const std::string> args, std::span<const OptionName> names, std::string_view usage,
    std::ostream& err) {
    if (args.size() < 2) {
        CommandLineError(err, usage, "FILE is missing");
        return std::nullopt;
    }
    std::vector<std::optional<std::string>> values(names.size());
    // The step of 2 keeps i on names. The word after a name is taken as its value even if it looks
    // like an option itself.
    for (std::size_t i = 2; i < args.size(); i += 2) {
        std::size_t slot = 0;
        while (slot < names.size() && args[i] != names[slot].name)
            ++slot;
        if (slot == names.size()) {
            CommandLineError(err, usage, "unknown option " + Quoted(args[i]));
            return std::nullopt;
        }
        // A filled slot marks the option as given, even when its value is an empty string.
        if (values[slot]) {
            CommandLineError(err, usage, args[i] + " is given twice");
            return std::nullopt;
        }
        // Must come before args[i + 1] is read, as the last name may have nothing after it.
        if (i + 1 == args.size()) {
            CommandLineError(err, usage, args[i] + " wants a value");
            return std::nullopt;
        }
        values[slot] = args[i + 1];
    }
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        if (names[slot].required && !values[slot]) {
            CommandLineError(err, usage, std::string(names[slot].name) + " is missing");
            return std::nullopt;
        }
    }
    return values;
}

std::optional<double> ParseNumberOption(std::string_view text) {
    double value = 0;
    const char* const end = text.data() + text.size();
    // from_chars also reads "inf" and "nan", which the isfinite test turns away; "1.5x" fails
    // because stop falls short of end.
    const auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // A value below the smallest denormal reads as out of range; it is a number all the same,
    // but not one a double holds, so it is refused with the others.
    if (ec != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> RealOption(std::string_view name, std::string_view text,
                                 std::string_view usage, std::ostream& err) {
    const std::optional<double> value = ParseNumberOption(text);
    if (!value) {
        CommandLineError(
            err, usage, std::string(name) + " " + Quoted(text) + " is not a finite decimal number");
    }
    return value;
}

std::optional<double> WholeOption(std::string_view name, std::string_view text, double first,
                                  double last, std::string_view usage, std::ostream& err) {
    const std::optional<double> value = ParseNumberOption(text);
    // The number's value counts, not its spelling: "1e3" passes as 1000, while "2.5" differs from
    // its floor 2 and is refused.
    if (!value || *value != std::floor(*value) || *value < first || *value > last) {
        // "%.17g" gives at most 24 characters, so two numbers, " to " and the terminator need 53
        // of the 64.
        char range[64];
        std::snprintf(range, sizeof range, "%.17g to %.17g", first, last);
        CommandLineError(
            err, usage,
            std::string(name) + " " + Quoted(text) + " is not a whole number from " + range);
        return std::nullopt;
    }
    return value;
}

}  // namespace vorelin
