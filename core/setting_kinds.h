#pragma once

// The choices of the analysis settings. The state holds each as its enum; the numbers are how
// the lists count their items from 1 and how the command line and the tuning files name them,
// and a number becomes a choice only through ChoiceNumbered. A new choice is one more
// enumerator with its number and its place in the kAll... list beside it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vorelin {

// The frequency characteristic ("Диаграммa").
enum class FrequencyKind : std::int16_t {
    AmplitudePhase = 1,
    RealFrequency = 2,
    PhaseFrequency = 3,
    AmplitudeFrequency = 4,
    LogAmplitudeFrequency = 5,
    LogPhaseFrequency = 6,
};
inline constexpr std::array kAllFrequencyKinds{
    FrequencyKind::AmplitudePhase,        FrequencyKind::RealFrequency,
    FrequencyKind::PhaseFrequency,        FrequencyKind::AmplitudeFrequency,
    FrequencyKind::LogAmplitudeFrequency, FrequencyKind::LogPhaseFrequency,
};

// The input signal of the transient process: 1(t), t, sin t, e^t, the impulse.
enum class InputKind : std::int16_t {
    Step = 1,
    Ramp = 2,
    Sine = 3,
    Exponent = 4,
    Impulse = 5,
};
inline constexpr std::array kAllInputKinds{
    InputKind::Step, InputKind::Ramp, InputKind::Sine, InputKind::Exponent, InputKind::Impulse,
};

// The search the tuning runs.
enum class SearchMethod : std::int16_t {
    Rosenbrock = 1,
    Simplex = 2,
    Gauss = 3,
    Subplex = 4,
};
inline constexpr std::array kAllSearchMethods{
    SearchMethod::Rosenbrock,
    SearchMethod::Simplex,
    SearchMethod::Gauss,
    SearchMethod::Subplex,
};

// What the printer report of an analysis screen contains.
enum class OutputForm : std::int16_t {
    Picture = 1,
    Table = 2,
};
inline constexpr std::array kAllOutputForms{OutputForm::Picture, OutputForm::Table};

// The characteristic the tuning fits; None before a screen has offered it.
enum class TargetKind : std::int16_t {
    None = 0,
    Frequency = 1,
    Transient = 2,
};

// The number a choice is counted by.
template <typename Choice>
constexpr int ChoiceNumber(Choice choice) {
    return static_cast<int>(choice);
}

// The choice of the list counted by number, or nothing when the number counts none of them.
template <typename Choice, std::size_t kCount>
constexpr std::optional<Choice> ChoiceNumbered(const std::array<Choice, kCount>& all, int number) {
    for (const Choice choice : all) {
        if (ChoiceNumber(choice) == number)
            return choice;
    }
    return std::nullopt;
}

}  // namespace vorelin
