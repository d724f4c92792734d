#pragma once

// The options of vorelin-cli's commands: FILE, then named options with their values, and the
// one reading of numbers that every numeric option shares. A wrong command line is told with
// the command's usage and a line that names the option and the value.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorelin {

struct OptionName {
    std::string_view name;
    bool required = true;
};

// args[0] is the command and args[1] FILE, then each named option at most once with its value,
// in any order, the required ones all there. The values in the order of names (nothing for an
// optional one left out); nullopt after the usage and a line saying what is wrong.
std::optional<std::vector<std::optional<std::string>>> ParseNamedOptions(
    std::span<const std::string> args, std::span<const OptionName> names, std::string_view usage,
    std::ostream& err);

// A finite decimal number taking the whole word, such as "-1.5", "2e-3" or "4.9e-324": no
// leading or trailing spaces, no "+", no hexadecimal, no "inf" or "nan".
std::optional<double> ParseNumberOption(std::string_view text);

// The value of an option as a real, or as a whole number within [first, last]; nullopt after the
// usage and a line naming the option and the value.
std::optional<double> RealOption(std::string_view name, std::string_view text,
                                 std::string_view usage, std::ostream& err);
std::optional<double> WholeOption(std::string_view name, std::string_view text, double first,
                                  double last, std::string_view usage, std::ostream& err);

// The usage, then "vorelin-cli: " and the detail; the exit status of a wrong command line.
int CommandLineError(std::ostream& err, std::string_view usage, std::string_view detail);

}  // namespace vorelin
