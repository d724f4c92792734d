#pragma once

// Schemes for the analysis tests, written in the text model format.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/state.h"
#include "core/text_model.h"

namespace vorelin::testing {

inline SchemeModel Model(const std::string& text) {
    const TextModelResult r = ParseTextModel(text);
    EXPECT_TRUE(r.model) << r.errorLine << ": " << r.error;
    return r.model.value_or(SchemeModel{});
}

// Coefficient k (1..6, of p^(k-1)) of the denominator of a block.
inline CoefRef DenOfBlock(int block, int k) {
    return {static_cast<std::int16_t>(DenominatorRow(block)), static_cast<std::int16_t>(k)};
}

}  // namespace vorelin::testing
