#pragma once

// The program's one shared state: the scheme model, its equivalent transfer function, the
// analysis settings, the parameter bindings and the analyses' results. One State is created at
// start-up and passed by reference; tests make their own. What only the screens keep is in
// screens/screen_state.h.

#include <cstdint>
#include <string>

#include "core/indexed_array.h"
#include "core/requirements.h"
#include "core/setting_kinds.h"

namespace vorelin {

inline constexpr int kMaxBlocks = 100;
inline constexpr int kNodeCount = 100;
inline constexpr int kCoefRows = 200;
inline constexpr int kCoefsPerRow = 6;
inline constexpr int kMaxDegree = 20;
inline constexpr int kPolyCoefs = kMaxDegree + 1;

enum class BlockKind : std::int16_t {
    None = 0,
    Linear = 1,
    Inverter = 2,
    ShortLine = 3,
    LongLine = 4,
    MacroBlock = 5,
};

struct Block {
    std::int16_t fromNode = 0;
    std::int16_t toNode = 0;
    BlockKind kind = BlockKind::None;
    friend bool operator==(const Block&, const Block&) = default;
};

// Coefficient k (1..6) of a row is the coefficient of p^(k-1).
using CoefRow = IndexedArray<double, 1, kCoefsPerRow>;

struct SchemeModel {
    IndexedArray<Block, 1, kMaxBlocks> Blocks;
    std::int16_t BlockCount = 0;
    // Row i (1..100) is the numerator of block i, row i + 100 its denominator.
    IndexedArray<CoefRow, 1, kCoefRows> Coef;
    std::int16_t InputNode = 0;
    std::int16_t OutputNode = 0;
    friend bool operator==(const SchemeModel&, const SchemeModel&) = default;
};

inline constexpr int NumeratorRow(int block) {
    return block;
}
inline constexpr int DenominatorRow(int block) {
    return block + kMaxBlocks;
}

// Coefficients in descending powers: c[1] is the coefficient of s^degree.
using PolyCoefs = IndexedArray<double, 1, kPolyCoefs>;

struct EquivalentTF {
    PolyCoefs Num;
    std::int16_t NumDeg = 0;
    PolyCoefs Den;
    std::int16_t DenDeg = 0;
};

// A reference to one block coefficient; row 0 or index 0 means unbound.
struct CoefRef {
    std::int16_t row = 0;    // 1..200 as in Coef
    std::int16_t index = 0;  // 1..6
    bool IsBound() const { return row != 0 && index != 0; }
    friend bool operator==(const CoefRef&, const CoefRef&) = default;
};

struct ParamRange {
    double min = 0;
    double max = 0;
    double step = 0;
};

struct AnalysisSettings {
    double FreqStart = 0;
    double FreqFinish = 0;
    FrequencyKind FreqKind = FrequencyKind::AmplitudePhase;
    vorelin::InputKind InputKind = vorelin::InputKind::Step;
    double SimTime = 0;
    double SimStep = 0;
    double RootPmin = 0;
    double RootPmax = 0;
    double StabPmin1 = 0;
    double StabPmax1 = 0;
    double StabPmin2 = 0;
    double StabPmax2 = 0;
    double StabStep = 0;
    SearchMethod OptMethod = SearchMethod::Rosenbrock;
    std::int16_t OptSteps = 0;
    vorelin::OutputForm OutputForm = vorelin::OutputForm::Picture;
    std::int16_t OutputCancelled = 0;
};

// What the model editor's coefficient step is for: editing the coefficients, or binding the
// coefficient F1 picks as the root distribution's parameter, the stability region's first or
// second, or the tuning's parameter 1..5. Binding steps the mode on to the next parameter.
enum class BindingMode : std::int16_t {
    Editing = 0,
    RootParam = 1,
    StabParam1 = 2,
    StabParam2 = 3,
    OptParam1 = 6,
    OptParam2 = 7,
    OptParam3 = 8,
    OptParam4 = 9,
    OptParam5 = 10,
};

struct ParameterBindings {
    CoefRef RootParam;
    CoefRef StabParam1;
    CoefRef StabParam2;
    IndexedArray<CoefRef, 1, 5> OptParam;
    std::int16_t OptParamCount = 0;
    IndexedArray<ParamRange, 1, 5> OptParamRange;
    BindingMode ParamSelectMode = BindingMode::Editing;
    bool IsBinding() const { return ParamSelectMode != BindingMode::Editing; }
};

struct PixelPos {
    std::int16_t x = 24;
    std::int16_t y = 18;
    friend bool operator==(const PixelPos&, const PixelPos&) = default;
};

struct RootSet {
    IndexedArray<double, 1, kPolyCoefs> RootRe;
    IndexedArray<double, 1, kPolyCoefs> RootIm;
};

// The curve of the last frequency or transient computation: frequency characteristics fill
// rows 1..101 (Freq only for the amplitude-phase kind), the transient process up to 200 rows.
inline constexpr int kCurveRows = 200;
inline constexpr int kFrequencyPoints = 101;
inline constexpr int kDesiredPoints = 101;
// Marks a desired point as not set; also the preset of the running plot limits.
inline constexpr double kNotSet = -32000;
inline constexpr double kLimitPreset = 32000;

struct CurveRow {
    double X = 0;
    double Y = 0;
    double Freq = 0;
};
using CurveTable = IndexedArray<CurveRow, 1, kCurveRows>;

struct PlotLimits {
    double Xmin = 0;
    double Xmax = 0;
    double Ymin = 0;
    double Ymax = 0;
};

// The desired characteristic: point i belongs to row i of the curve; DesiredX(i) = kNotSet
// marks it as not set.
struct DesiredCurve {
    IndexedArray<double, 1, kDesiredPoints> DesiredX;
    IndexedArray<double, 1, kDesiredPoints> DesiredY;
    DesiredCurve() { DesiredX.Fill(kNotSet); }
};

inline constexpr int kRootSteps = 25;

// The 25 stored root sets of the root distribution and where the browsing stands.
struct RootLocus {
    IndexedArray<RootSet, 1, kRootSteps> RootLocusTable;
    std::int16_t RootStep = 0;  // 1..25; 0 before the first computation of the run
    double RootParamValue = 0;
    double RootParamStep = 0;
    PlotLimits RootLimits;  // the limits the shown distribution was scaled with
    // Roots stored at each step: each step is a transformation of its own, whose degree can
    // differ from the others' where the scheme's structure changes with the value.
    IndexedArray<std::int16_t, 1, kRootSteps> RootCount;
    // The interval of the computation, which the browsing wraps to.
    double RangeMin = 0;
    double RangeMax = 0;
    // The coefficient the steps varied, which the picture names.
    CoefRef Param;
};

struct AnalysisResults {
    CurveTable curve;
    std::int16_t CurvePointCount = 0;
    PlotLimits limits;
    double Deviation = 0;
    DesiredCurve desired;
    // The tuning's requirements, set in their form beside the desired characteristic.
    Requirements requirements;
    RootLocus locus;
};

struct State {
    SchemeModel model;
    AnalysisSettings settings;
    ParameterBindings bindings;
    EquivalentTF tf;
    std::int16_t TransformCycles = 0;
    std::int16_t OrderOverflow = 0;
    std::int16_t Transformed = 0;  // 1 once tf stands for the model
    bool ResultsReady = false;     // a result of this visit to an analysis screen is there
    std::int16_t OptRunning = 0;
    TargetKind OptTarget = TargetKind::None;  // the characteristic the tuning works on
    RootSet roots;
    AnalysisResults results;
};

// Sets every variable to its start value.
void InitialiseState(State& state);

// Node n (1..100) lies in row (n-1) div 10 and column (n-1) mod 10, centre (24 + 48c, 18 + 32r).
PixelPos NodePosition(int node);
// The node under a pixel position of the grid.
int NodeAt(int x, int y);
inline int NodeAt(PixelPos p) {
    return NodeAt(p.x, p.y);
}
// Column letter (A..K without J) and row digit; empty for node 0.
std::string NodeName(int node);

// Unbinds RootParam, StabParam1, StabParam2 and all five OptParam entries.
void ClearBindings(ParameterBindings& bindings);
// Zeroes coefficient rows 1..n and 101..100 + n.
void ClearCoefficients(SchemeModel& model, int n);

}  // namespace vorelin
