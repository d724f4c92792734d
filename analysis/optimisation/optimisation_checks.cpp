/*
 * Tests the inputs of a tuning run one after another and returns the message of the first test
 * that fails, so the order decides which message is given.
 */
#include "analysis/optimisation/optimisation_checks.h"

namespace vorelin {

MessageId OptimisationRefusal(int count, const IndexedArray<ParamRange, 1, kMaxOptParams>& ranges,
                              SearchMethod method, const DesiredCurve& desired, int steps,
                              bool requirements) {
    if (count <= 0)
        return MessageId::NoVariedParameters;
    // "Розенброк" ignores the limits.
    if (method != SearchMethod::Rosenbrock) {
        for (int i = 1; i <= count; ++i) {
            // The negated comparison also refuses equal limits and a NaN limit, which min >= max
            // would let through; the step test below is written the same way.
            if (!(ranges[i].min < ranges[i].max))
                return MessageId::WrongVariationInterval;
        }
    }
    for (int i = 1; i <= count; ++i) {
        if (!(ranges[i].step > 0))
            return MessageId::WrongStepOrMinimalSimplex;
    }
    bool anyDesired = false;
    for (int i = 1; i <= kDesiredPoints; ++i)
        anyDesired = anyDesired || desired.DesiredX[i] != kNotSet;
    if (!anyDesired && !requirements)
        return MessageId::NoDesiredCharacteristic;
    if (steps <= 0)
        return MessageId::WrongStepCount;
    return MessageId::None;
}

}  // namespace vorelin
