/*
 * Builds the report grids of an F test on two variances and of three t tests: equal variances,
 * unequal variances and paired. Each test first calls samples, which checks the settings, reads
 * both ranges and fills rows 0 to 5. The test then works out its statistic and adds its own rows
 * from row 6 on. The t tests end with t_rows, which writes the same six closing rows from
 * whichever row it is given.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/user_message.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/cmd/params.h"

namespace orlith_engine::cmd::analysis {

using orlith_core::value::CellError;

namespace {

constexpr double DEFAULT_ALPHA = 0.05;

// The two samples with the test's settings, their counts, means and
// variances, and the first six report rows.
struct Samples {
    TwoSamples in;
    double alpha = DEFAULT_ALPHA;
    double difference = 0;
    double n1 = 0, n2 = 0, m1 = 0, m2 = 0, v1 = 0, v2 = 0;
    Grid grid;
};

// alpha is checked before the ranges are read.
Read<Samples> samples(Session& session, const nlohmann::json& params, std::string_view title, bool skip_blanks) {
    Samples out;
    if (const auto alpha = num(params, "alpha")) {
        // The bounds themselves are refused, so 0 and 1 are both errors. A missing alpha keeps the
        // default set in the struct.
        if (!(*alpha > 0 && *alpha < 1)) return bad(ANALYSIS_ID, "alpha must be between 0 and 1");
        out.alpha = *alpha;
    }
    // hypothesizedDifference wins when both names are given, and with neither the difference is 0.
    out.difference = num(params, "hypothesizedDifference").value_or(num(params, "difference").value_or(0));
    auto in = two_samples(session, params, skip_blanks);
    if (!in) return in.error();
    out.in = std::move(in).value();

    out.n1 = static_cast<double>(out.in.xs.size());
    out.n2 = static_cast<double>(out.in.ys.size());
    out.m1 = mean(out.in.xs);
    out.m2 = mean(out.in.ys);
    out.v1 = var_s(out.in.xs);
    out.v2 = var_s(out.in.ys);
    // Labels go in column 0 and the two samples in columns 1 and 2. Row 1 stays empty between the
    // title and the sample names.
    out.grid.txt(0, 0, title);
    out.grid.txt(2, 1, out.in.first.name);
    out.grid.txt(2, 2, out.in.second.name);
    pair_row(out.grid, 3, "Mean", report_number(out.m1), report_number(out.m2));
    pair_row(out.grid, 4, "Variance", report_number(out.v1), report_number(out.v2));
    pair_row(out.grid, 5, "Observations", Value::number(out.n1), Value::number(out.n2));
    return out;
}

void single_row(Grid& grid, std::uint32_t row, std::string_view label, Value value) {
    // The value goes in the first sample's column, and the second column gets an empty Value.
    pair_row(grid, row, label, std::move(value), Value());
}

// Rows "df" and "t Stat" from `row`, then the tails and critical values at the
// written df; the tails are not looked up for a t that is not finite.
void t_rows(Grid& grid, std::uint32_t row, double df, double t, double alpha) {
    const Value div0 = Value::error(CellError::Div0);
    // A t statistic divides by a spread that can be 0. Two constant samples give an infinite t
    // when their means differ by something other than the hypothesized difference, and NaN when
    // they differ by exactly that.
    const bool finite = std::isfinite(t);
    // The tail functions get the size of t without its sign, so t = -2.1 is looked up as 2.1. The
    // "t Stat" row still shows the signed value.
    const std::array<double, 2> tail{std::fabs(t), df};
    single_row(grid, row, "df", report_number(df, CellError::Div0));
    single_row(grid, row + 1, "t Stat", report_number(t, CellError::Div0));
    single_row(grid, row + 2, "P(T<=t) one-tail", finite ? callf("T.DIST.RT", tail) : div0);
    // T.INV works from the left tail, so an alpha of 0.05 is passed as 0.95 to get the upper
    // critical value. T.INV.2T below splits alpha over both tails itself and takes it unchanged.
    single_row(grid, row + 3, "t Critical one-tail", callf("T.INV", std::array{1 - alpha, df}));
    single_row(grid, row + 4, "P(T<=t) two-tail", finite ? callf("T.DIST.2T", tail) : div0);
    single_row(grid, row + 5, "t Critical two-tail", callf("T.INV.2T", std::array{alpha, df}));
}

}  // namespace

Read<Grid> f_test(Session& session, const nlohmann::json& params) {
    auto read = samples(session, params, "F-Test Two-Sample for Variances", true);
    if (!read) return read.error();
    Samples& s = read.value();
    const double d1 = s.n1 - 1;
    const double d2 = s.n2 - 1;
    // A second variance of 0 makes F infinite or NaN. Neither branch below then runs, and the
    // probability and critical value keep their Div0 errors.
    const double f = s.v1 / s.v2;
    pair_row(s.grid, 6, "df", Value::number(d1), Value::number(d2));
    Value p = Value::error(CellError::Div0);
    Value critical = Value::error(CellError::Div0);
    if (std::isfinite(f) && f < 1) {
        // The left tail, so that the probability lies on the side where F is.
        p = call("F.DIST", std::array{Value::number(f), Value::number(d1), Value::number(d2), Value::boolean(true)});
        critical = callf("F.INV", std::array{s.alpha, d1, d2});
    } else if (std::isfinite(f)) {
        // An F of exactly 1 is handled here with the right tail, and the critical value comes from
        // that same tail.
        p = callf("F.DIST.RT", std::array{f, d1, d2});
        critical = callf("F.INV.RT", std::array{s.alpha, d1, d2});
    }
    single_row(s.grid, 7, "F", report_number(f, CellError::Div0));
    single_row(s.grid, 8, "P(F<=f) one-tail", p);
    single_row(s.grid, 9, "F Critical one-tail", critical);
    // s is a reference into read, so the grid has to be moved explicitly or it would be copied.
    return std::move(s.grid);
}

Read<Grid> t_test_equal(Session& session, const nlohmann::json& params) {
    auto read = samples(session, params, "t-Test: Two-Sample Assuming Equal Variances", true);
    if (!read) return read.error();
    Samples& s = read.value();
    const double df = s.n1 + s.n2 - 2;
    // Each variance is weighted by its own degrees of freedom. With counts 5 and 7 and variances 4
    // and 10, df is 10 and the result is (4 * 4 + 6 * 10) / 10 = 7.6.
    const double pooled = ((s.n1 - 1) * s.v1 + (s.n2 - 1) * s.v2) / df;
    const double t = (s.m1 - s.m2 - s.difference) / std::sqrt(pooled * (1 / s.n1 + 1 / s.n2));
    single_row(s.grid, 6, "Pooled Variance", report_number(pooled));
    single_row(s.grid, 7, "Hypothesized Mean Difference", report_number(s.difference));
    t_rows(s.grid, 8, df, t, s.alpha);
    return std::move(s.grid);
}

Read<Grid> t_test_unequal(Session& session, const nlohmann::json& params) {
    auto read = samples(session, params, "t-Test: Two-Sample Assuming Unequal Variances", true);
    if (!read) return read.error();
    Samples& s = read.value();
    // a and b are the squared standard errors of the two means. With variances 4 and 12 and counts
    // 5 and 6 they are 0.8 and 2, so the df below is 7.84 / 0.96 = 8.17, rounded to 8.
    const double a = s.v1 / s.n1;
    const double b = s.v2 / s.n2;
    // Welch's df, rounded (halves away from zero) before the tails are taken.
    const double df = std::round((a + b) * (a + b) / (a * a / (s.n1 - 1) + b * b / (s.n2 - 1)));
    const double t = (s.m1 - s.m2 - s.difference) / std::sqrt(a + b);
    single_row(s.grid, 6, "Hypothesized Mean Difference", report_number(s.difference));
    t_rows(s.grid, 7, df, t, s.alpha);
    return std::move(s.grid);
}

Read<Grid> t_test_paired(Session& session, const nlohmann::json& params) {
    // Passes false for skip_blanks, unlike the other tests. Values are paired by index, and
    // dropping one from a single side would shift every later pair.
    auto read = samples(session, params, "t-Test: Paired Two Sample for Means", false);
    if (!read) return read.error();
    Samples& s = read.value();
    // The loop below indexes both samples by the length of the first, so unequal lengths must be
    // turned away before it.
    if (s.in.xs.size() != s.in.ys.size()) return user_message("Input ranges must have the same number of values.");
    std::vector<double> differences(s.in.xs.size());
    for (std::size_t i = 0; i < differences.size(); ++i) differences[i] = s.in.xs[i] - s.in.ys[i];
    const auto n = static_cast<double>(differences.size());
    // This is a one-sample t on the differences: their mean less the hypothesized one, over their
    // standard error. The df passed to t_rows counts pairs, so 12 pairs give 11.
    const double t = (mean(differences) - s.difference) / (std::sqrt(var_s(differences)) / std::sqrt(n));
    single_row(s.grid, 6, "Pearson Correlation", correlation(s.in.xs, s.in.ys));
    single_row(s.grid, 7, "Hypothesized Mean Difference", report_number(s.difference));
    t_rows(s.grid, 8, n - 1, t, s.alpha);
    return std::move(s.grid);
}

}  // namespace orlith_engine::cmd::analysis
