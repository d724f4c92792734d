#pragma once

// Schemes for the tests, written in the text model format.

#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/text_model.h"

namespace vorelin::testing {

// The model a text describes; a text that does not parse fails the test.
inline SchemeModel Model(const std::string& text) {
    const TextModelResult r = ParseTextModel(text);
    EXPECT_TRUE(r.model) << r.errorLine << ": " << r.error;
    return r.model.value_or(SchemeModel{});
}

}  // namespace vorelin::testing
