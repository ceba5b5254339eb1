#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/user_message.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_functions/math/accurate_mean.h"

namespace orlith_engine::cmd::analysis {

using orlith_core::value::CellError;

namespace {

constexpr double DEFAULT_ALPHA = 0.05;

// A group's numbers, summed, with its mean and the squares about it.
struct Group {
    std::string name;
    std::vector<double> xs;
    double count = 0;
    double sum = 0;
    double mean = 0;
    double squares = 0;
    double offset = 0;  // its mean less the grand mean
};

// Every deviation is taken from the grand mean in two parts, so groups far
// from zero lose nothing to the rounding of their means: the squares within
// and the offsets between come from differences of nearby numbers.
void squares_about_grand_mean(std::vector<Group>& groups) {
    std::size_t n = 0;
    for (const Group& g : groups) n += g.xs.size();
    const auto all = [&](auto&& f) {
        for (const Group& g : groups)
            for (const double x : g.xs) f(x);
    };
    const orlith_functions::math::AccurateMean grand = orlith_functions::math::accurate_mean(all, n);
    for (Group& g : groups) {
        double off = 0;
        for (const double x : g.xs) off += grand.deviation(x);
        g.offset = off / g.count;
        for (const double x : g.xs) {
            const double d = grand.deviation(x) - g.offset;
            g.squares += d * d;
        }
    }
}

Read<std::vector<Group>> read_groups(const Session& session, const nlohmann::json& params) {
    const auto input = input_range(session, params, {"range", "input"});
    if (!input) return input.error();
    auto vars = variables(session, input->sheet, input->range, by_rows(params), flag(params, "labels"),
                          [](std::size_t i) { return "Column " + std::to_string(i + 1); });
    if (!vars) return vars.error();
    std::vector<Group> groups;
    groups.reserve(vars->size());
    for (Var& var : *vars) {
        const auto xs = numbers(var.values, true);
        if (!xs) return xs.error();
        Group g{std::move(var.name), std::move(xs).value()};
        g.count = static_cast<double>(g.xs.size());
        for (const double x : g.xs) g.sum += x;
        g.mean = orlith_functions::math::accurate_mean(g.xs).value();
        groups.push_back(std::move(g));
    }
    bool usable = groups.size() >= 2;
    for (const Group& g : groups) usable = usable && g.count > 0;
    if (!usable) return user_message("Anova needs at least two groups, each with at least one number.");
    squares_about_grand_mean(groups);
    return groups;
}

}  // namespace

Read<Grid> anova_single(Session& session, const nlohmann::json& params) {
    const double alpha = num(params, "alpha").value_or(DEFAULT_ALPHA);
    if (!(alpha > 0 && alpha < 1)) return bad(ANALYSIS_ID, "alpha must be between 0 and 1");
    const auto groups = read_groups(session, params);
    if (!groups) return groups.error();
    const Value div0 = Value::error(CellError::Div0);

    Grid grid;
    grid.txt(0, 0, "Anova: Single Factor");
    grid.txt(2, 0, "SUMMARY");
    static const std::array<std::string, 5> SUMMARY_HEADS{"Groups", "Count", "Sum", "Average", "Variance"};
    grid.labels(3, 0, SUMMARY_HEADS);
    double count = 0;
    double within = 0;
    for (std::size_t g = 0; g < groups->size(); ++g) {
        const Group& group = (*groups)[g];
        const auto row = static_cast<std::uint32_t>(4 + g);
        grid.txt(row, 0, group.name);
        grid.num(row, 1, group.count);
        grid.num(row, 2, group.sum);
        grid.num(row, 3, group.mean);
        const double variance = group.squares / (group.count - 1);
        grid.put(row, 4, std::isfinite(variance) ? report_number(variance) : div0);
        count += group.count;
        within += group.squares;
    }
    double between = 0;
    for (const Group& group : *groups) between += group.count * group.offset * group.offset;

    const auto k = static_cast<double>(groups->size());
    const double df_b = k - 1;
    const double df_w = count - k;
    const double ms_b = between / df_b;
    const bool has_ms_w = std::isfinite(within) && std::isfinite(df_w) && df_w != 0;
    const double ms_w = has_ms_w ? within / df_w : std::nan("");
    const double f = has_ms_w && std::isfinite(ms_w) ? ms_b / ms_w : std::nan("");

    const auto top = static_cast<std::uint32_t>(groups->size() + 6);
    grid.txt(top, 0, "ANOVA");
    static const std::array<std::string, 7> ANOVA_HEADS{"Source of Variation", "SS", "df", "MS", "F", "P-value",
                                                        "F crit"};
    grid.labels(top + 1, 0, ANOVA_HEADS);
    grid.txt(top + 2, 0, "Between Groups");
    grid.num(top + 2, 1, between);
    grid.num(top + 2, 2, df_b);
    grid.num(top + 2, 3, ms_b);
    grid.put(top + 2, 4, std::isfinite(f) ? report_number(f) : div0);
    grid.put(top + 2, 5, df_w > 0 && std::isfinite(f) ? callf("F.DIST.RT", std::array{f, df_b, df_w}) : div0);
    grid.put(top + 2, 6, df_w > 0 ? callf("F.INV.RT", std::array{alpha, df_b, df_w}) : div0);
    grid.txt(top + 3, 0, "Within Groups");
    grid.num(top + 3, 1, within);
    grid.num(top + 3, 2, df_w);
    grid.put(top + 3, 3, has_ms_w ? report_number(ms_w) : div0);
    grid.txt(top + 5, 0, "Total");
    grid.num(top + 5, 1, between + within);
    grid.num(top + 5, 2, count - 1);
    return grid;
}

}  // namespace orlith_engine::cmd::analysis
