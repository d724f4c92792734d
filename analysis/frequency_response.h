#pragma once

// The six frequency characteristics of the equivalent transfer function over 101 frequencies.

#include "core/state.h"

namespace vorelin {

// Whether the kind's 101 frequencies are spaced logarithmically: the amplitude-phase kind and
// the two logarithmic ones.
bool UsesLogarithmicGrid(FrequencyKind kind);
// Whether the kind's x axis holds the decimal logarithm of the frequency (the two logarithmic
// kinds).
bool HasLogarithmicAxis(FrequencyKind kind);
// The frequency of an x value on such an axis.
double FrequencyOfLogAxis(double x);

struct WValue {
    double re = 0;
    double im = 0;
};

// W(jw), the powers of w built by repeated multiplication; where that leaves the range of
// double (powers of a frequency far from 1, or values beyond the range of their squares) the
// value is evaluated scaled, so that every value double holds is right, and a value beyond it
// is held at its largest. A zero of the denominator at jw gives W = 0 (the grid evaluates such
// a point a millionth of a step further on). Always finite.
WValue EvaluateW(const EquivalentTF& tf, double omega);

// The angle of x + jy in (-2 pi, 0].
double PhaseAngle(double x, double y);

// Whether the settings' range can be computed for their FreqKind: finite, the finish above the
// start (above 0.01 on a logarithmic grid from 0), every frequency of the grid inside the
// range of double; message 2 otherwise.
bool FrequencyRangeValid(const AnalysisSettings& settings);

// Fills rows 1..101 of the curve with the characteristic of settings.FreqKind (Freq only for
// the amplitude-phase kind). Only for a range FrequencyRangeValid accepts. Nothing infinite or
// not-a-number is ever stored.
void ComputeFrequencyResponse(const EquivalentTF& tf, const AnalysisSettings& settings,
                              CurveTable& curve);

// The 101 frequencies of the settings' range for their kind, as the characteristic steps through
// them, with the distance from each to the next and the abscissa of its row (the frequency, or
// its decimal logarithm for kinds 5 and 6; kind 1 takes Re W instead). A run that computes one
// characteristic after another over the same range (the tuning) works them out once.
struct FrequencyGrid {
    FrequencyKind kind = FrequencyKind::AmplitudePhase;
    IndexedArray<double, 1, kFrequencyPoints> omega;
    IndexedArray<double, 1, kFrequencyPoints> spacing;
    IndexedArray<double, 1, kFrequencyPoints> x;
};
FrequencyGrid MakeFrequencyGrid(const AnalysisSettings& settings);

// The same rows as ComputeFrequencyResponse (tf, settings, curve) for the settings of the grid.
void ComputeFrequencyResponse(const EquivalentTF& tf, const FrequencyGrid& grid, CurveTable& curve);

// The optimisation criterion: the sum over the set desired points i of |DesiredY(i) - Y(i)|.
double CurveDeviation(const CurveTable& curve, const DesiredCurve& desired);

}  // namespace vorelin
