// The report's text parts on values at the ends of the double range: every number printed is a
// number, in the columns the line has, and no line runs past the printer's 80 columns.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/real6.h"
#include "core/state.h"
#include "screens/report/report_texts.h"

namespace vorelin {
namespace {

constexpr double kHuge = std::numeric_limits<double>::max();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

// Twelve values. The fill loops below step through them by 1, 5 and 7, which share no factor with
// 12, so a run of twelve steps meets every value; adding an entry can break that. 9.99999999999e99
// is here because rounding it to a few decimals carries into 1e100, one exponent digit more.
const std::vector<double> kHostile = {kHuge,  -kHuge, kDenormal,        -kDenormal,
                                      0.0,    -0.0,   1e-300,           -1e300,
                                      1.7e38, 3e-39,  9.99999999999e99, 1e100};

// Splits the bytes sent at each line feed and drops carriage returns, so neither counts towards
// the width. The list starts with one empty line, and output that ends in a line feed leaves an
// empty last entry, which passes the checks.
std::vector<std::string> Lines(const PrinterJob& job) {
    std::vector<std::string> lines(1);
    for (const std::uint8_t byte : job.Sent()) {
        if (byte == '\n')
            lines.emplace_back();
        else if (byte != '\r')
            lines.back().push_back(static_cast<char>(byte));
    }
    return lines;
}

// Text goes out in CP866, one byte per character, so the byte count of a line is its width in
// columns.
void ExpectPrintable(const PrinterJob& job, const std::string& what) {
    for (const std::string& line : Lines(job)) {
        EXPECT_LE(line.size(), 80u) << what << ": " << line;
        for (const char* bad : {"nan", "inf", "NAN", "INF", "NaN", "Inf"})
            EXPECT_EQ(line.find(bad), std::string::npos) << what << ": " << line;
    }
}

TEST(ReportHostile, TablesOfExtremeValuesPrintNumbersOnly) {
    auto state = std::make_unique<State>();
    state->results.CurvePointCount = 200;
    for (int i = 1; i <= kCurveRows; ++i) {
        const double a = kHostile[static_cast<std::size_t>(i) % kHostile.size()];
        // The stride of 7 pairs different extremes in one row: row 1 gets -kHuge beside -1e300.
        const double b = kHostile[static_cast<std::size_t>(i * 7) % kHostile.size()];
        state->results.curve[i] = CurveRow{a, b, a};
    }
    RootLocus& locus = state->results.locus;
    locus.RootStep = 1;
    // The count stored for the current step sets how many roots are listed, so it has to match the
    // twenty filled in below.
    locus.RootCount[1] = 20;
    state->tf.DenDeg = 20;
    for (int k = 1; k <= 20; ++k) {
        locus.RootLocusTable[1].RootRe[k] = kHostile[static_cast<std::size_t>(k) % kHostile.size()];
        locus.RootLocusTable[1].RootIm[k] =
            kHostile[static_cast<std::size_t>(k * 5) % kHostile.size()];
    }
    // A minus sign and a three-digit exponent together make the parameter line as wide as it can
    // get.
    locus.RootParamValue = -kHuge;
    for (const ResultTable result :
         {ResultTable::Frequency, ResultTable::Transient, ResultTable::Roots}) {
        for (int kind = 1; kind <= 6; ++kind) {
            state->settings.FreqKind = static_cast<FrequencyKind>(kind);
            // A new job for each combination, so a failure names the table and kind that produced
            // the line.
            PrinterJob job;
            AppendResultTable(job, *state, result, [] { return false; });
            ExpectPrintable(job, "table " + std::to_string(static_cast<int>(result)) + " kind " +
                                     std::to_string(kind));
        }
    }
}

// Coefficients are what a model holds: the entry field rounds what is typed to a file's Real6,
// whose largest and smallest magnitudes are about 1.7e38 and 2.9e-39.
TEST(ReportHostile, CoefficientListingOfExtremeValuesPrintsNumbersOnly) {
    // Eight values, again coprime with the stride of 3 used for the denominators.
    const std::vector<double> held = {RoundToReal6(kHuge),
                                      RoundToReal6(-kHuge),
                                      RoundToReal6(2.94e-39),
                                      RoundToReal6(-2.94e-39),
                                      0.0,
                                      -0.0,
                                      1.0,
                                      -9.99999999999e37};
    SchemeModel model;
    model.BlockCount = 2;
    model.Blocks[1] = {1, 2, BlockKind::Linear};
    model.Blocks[2] = {2, 3, BlockKind::MacroBlock};
    for (int block = 1; block <= 2; ++block) {
        for (int k = 1; k <= kCoefsPerRow; ++k) {
            // Adding the block number shifts the sequence, so the two blocks hold different rows.
            // For block 1 and k = 1 the numerator gets held[2], the rounded 2.94e-39, and the
            // denominator held[4], zero.
            model.Coef[NumeratorRow(block)][k] =
                held[static_cast<std::size_t>(k + block) % held.size()];
            model.Coef[DenominatorRow(block)][k] =
                held[static_cast<std::size_t>(3 * k + block) % held.size()];
        }
    }
    PrinterJob job;
    AppendCoefficientListing(job, model);
    ExpectPrintable(job, "listing");
}

}  // namespace
}  // namespace vorelin
