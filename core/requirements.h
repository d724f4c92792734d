#pragma once

// Tuning to requirements: bounds on figures of the exact unit-step response and of the
// equivalent function taken as an open loop, and the figure to make as small as they allow.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorelin {

// The step-response figures come first, then the frequency figures.
enum class Figure : std::int8_t {
    Overshoot,
    Undershoot,
    RiseTime,
    SettlingTime,
    Peak,
    GainMarginDb,
    PhaseMargin,
    StabilityMargin,
    Bandwidth,
    PeakGain,
};
inline constexpr int kFigureCount = 10;

constexpr bool IsStepFigure(Figure figure) {
    return figure <= Figure::Peak;
}

// The names the command line and its output use.
inline constexpr std::array<std::string_view, kFigureCount> kFigureNames = {
    "overshoot",      "undershoot",   "rise-time",        "settling-time", "peak",
    "gain-margin-db", "phase-margin", "stability-margin", "bandwidth",     "peak-gain",
};

constexpr std::string_view FigureName(Figure figure) {
    return kFigureNames[static_cast<std::size_t>(figure)];
}

constexpr std::optional<Figure> FigureNamed(std::string_view name) {
    for (int i = 0; i < kFigureCount; ++i) {
        if (kFigureNames[static_cast<std::size_t>(i)] == name)
            return static_cast<Figure>(i);
    }
    return std::nullopt;
}

struct FigureBounds {
    std::optional<double> atMost;
    std::optional<double> atLeast;
    friend bool operator==(const FigureBounds&, const FigureBounds&) = default;
};

struct Requirements {
    std::array<FigureBounds, kFigureCount> bounds{};
    std::optional<Figure> minimise;

    FigureBounds& operator[](Figure figure) { return bounds[static_cast<std::size_t>(figure)]; }
    const FigureBounds& operator[](Figure figure) const {
        return bounds[static_cast<std::size_t>(figure)];
    }
    bool AnyBound() const {
        for (const FigureBounds& b : bounds) {
            if (b.atMost || b.atLeast)
                return true;
        }
        return false;
    }
    // Whether the tuning has requirements to go by at all.
    bool Any() const { return AnyBound() || minimise.has_value(); }
    friend bool operator==(const Requirements&, const Requirements&) = default;
};

}  // namespace vorelin
