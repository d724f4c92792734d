#pragma once

// Schemes for the tests, written in the text model format.

#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/text_model.h"

namespace vorelin::testing {

// 2 / ((s + 1)(s + 5)): 1/(s + 1) before 2/(s + 3) in a negative unit loop, which is 2/(s + 5).
inline constexpr char kFeedback[] =
    "input A0\noutput C0\n"
    "block A0 B0 linear num 1 den 1 1\nblock B0 C0 linear num 2 den 3 1\n"
    "block C0 C1 inverter\nblock C1 B1 shortline\nblock B1 B0 shortline\n";

// The model a text describes; a text that does not parse fails the test.
inline SchemeModel Model(const std::string& text) {
    const TextModelResult r = ParseTextModel(text);
    EXPECT_TRUE(r.model) << r.errorLine << ": " << r.error;
    return r.model.value_or(SchemeModel{});
}

}  // namespace vorelin::testing
