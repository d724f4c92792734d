/*
 * Pins down which message OptimisationRefusal returns for a problem that cannot be started, and
 * that it returns None otherwise. The first test runs a table in which several rows break more
 * than one rule, so the expected message fixes the precedence. The second passes the extra flag
 * that lets requirements replace the desired curve.
 */
#include "analysis/optimisation/optimisation_checks.h"

#include <gtest/gtest.h>

namespace vorelin {
namespace {

TEST(OptimisationChecks, TheFirstFailingCheckInItsOrder) {
    DesiredCurve none;
    DesiredCurve one;
    one.DesiredX[57] = 0.25;
    const ParamRange good{0, 1, 0.1};
    const ParamRange empty{1, 1, 0.1};  // min = max
    const ParamRange noStep{0, 1, 0};   // step 0
    const ParamRange both{2, 1, -1};    // min > max and a negative step
    // The count is checked before the ranges, the interval before the step, and a missing curve
    // before the step count. Rosenbrock ignores the interval, so the range 2, 1, -1 is refused
    // there only for its step.
    const struct {
        int count;
        ParamRange second;
        SearchMethod method;
        const DesiredCurve& desired;
        int steps;
        MessageId refusal;
    } cases[] = {
        {0, both, SearchMethod::Gauss, none, 0, MessageId::NoVariedParameters},
        {2, empty, SearchMethod::Simplex, none, 0, MessageId::WrongVariationInterval},
        {2, both, SearchMethod::Gauss, none, 0, MessageId::WrongVariationInterval},
        {2, empty, SearchMethod::Rosenbrock, one, 5, MessageId::None},
        {2, both, SearchMethod::Rosenbrock, one, 5, MessageId::WrongStepOrMinimalSimplex},
        {2, noStep, SearchMethod::Rosenbrock, one, 5, MessageId::WrongStepOrMinimalSimplex},
        {2, noStep, SearchMethod::Simplex, one, 5, MessageId::WrongStepOrMinimalSimplex},
        {2, noStep, SearchMethod::Gauss, one, 5, MessageId::WrongStepOrMinimalSimplex},
        {1, noStep, SearchMethod::Gauss, one, 5, MessageId::None},  // only bound rows count
        {2, good, SearchMethod::Simplex, none, 0, MessageId::NoDesiredCharacteristic},
        {2, good, SearchMethod::Simplex, one, 0, MessageId::WrongStepCount},
        {2, good, SearchMethod::Simplex, one, -1, MessageId::WrongStepCount},
        {5, good, SearchMethod::Simplex, one, 1, MessageId::None},
    };
    for (const auto& c : cases) {
        IndexedArray<ParamRange, 1, kMaxOptParams> ranges;
        ranges.Fill(good);
        // Row 1 stays good, so a bad second range matters only when the count is at least 2.
        ranges[2] = c.second;
        EXPECT_EQ(OptimisationRefusal(c.count, ranges, c.method, c.desired, c.steps), c.refusal)
            << c.count << " " << static_cast<int>(c.method) << " " << c.steps;
    }
}

TEST(OptimisationChecks, RequirementsStandInForTheDesiredPointsOnly) {
    DesiredCurve none;
    IndexedArray<ParamRange, 1, kMaxOptParams> ranges;
    ranges.Fill({0, 1, 0.1});
    EXPECT_EQ(OptimisationRefusal(1, ranges, SearchMethod::Subplex, none, 5, true),
              MessageId::None);
    // The flag excuses only the missing curve: a step count of zero and, below, a range with min =
    // max are still refused.
    EXPECT_EQ(OptimisationRefusal(1, ranges, SearchMethod::Subplex, none, 0, true),
              MessageId::WrongStepCount);
    ranges[1] = {1, 1, 0.1};
    EXPECT_EQ(OptimisationRefusal(1, ranges, SearchMethod::Subplex, none, 5, true),
              MessageId::WrongVariationInterval);
}

}  // namespace
}  // namespace vorelin
