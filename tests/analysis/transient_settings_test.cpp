// The checks of a transient run's settings that the screen, the tuning and vorelin-cli share.

#include <gtest/gtest.h>

#include <limits>

#include "analysis/transient_response.h"

namespace vorelin {
namespace {

// The time is judged before the step, so 0 with step -1 is reported as a wrong time. NaN compares
// false with everything, so a check must be phrased to reject it. An infinite time passes as a
// time and is refused through the step, which cannot advance it, just as 1 is lost against 1e20.
TEST(TransientSettings, RefusalsInTheScreensOrder) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double time, step;
        MessageId refusal;
    } cases[] = {
        {"a step well inside the time", 10, 0.01, MessageId::None},
        {"no time, whatever the step", 0, -1, MessageId::WrongIntegrationTime},
        {"a negative time", -2, 0.1, MessageId::WrongIntegrationTime},
        {"a time that is no number", kNaN, 0.1, MessageId::WrongIntegrationTime},
        {"no step", 2, 0, MessageId::WrongIntegrationStep},
        {"a step equal to the time", 2, 2, MessageId::WrongIntegrationStep},
        {"a step beyond the time", 2, 3, MessageId::WrongIntegrationStep},
        {"a step that is no number", 2, kNaN, MessageId::WrongIntegrationStep},
        {"a step lost against the time", 1e20, 1, MessageId::WrongIntegrationStep},
        {"an endless time", kInf, 1, MessageId::WrongIntegrationStep},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransientSettingsRefusal(c.time, c.step), c.refusal) << c.what;
        // Whatever is accepted is a run whose steps advance.
        if (c.refusal == MessageId::None) {
            // Ties the two functions together: a change that accepts more settings must not admit
            // a run whose time stands still.
            EXPECT_TRUE(TransientStepAdvances(c.time, c.step)) << c.what;
        }
    }
}

}  // namespace
}  // namespace vorelin
