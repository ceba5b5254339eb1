#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/stat/collect.h"
#include "orlith_functions/stat/descriptive.h"
#include "orlith_functions/util.h"

namespace orlith_engine::cmd::analysis {

using orlith_core::value::CellError;
namespace stat = orlith_functions::stat;

namespace {

// The rows every block has, the same for all variables.
struct Rows {
    bool summary = true;
    std::optional<double> level;  // percent, in (0, 100)
    std::uint64_t largest = 0;    // 0: no row
    std::uint64_t smallest = 0;
};

std::uint64_t kth(const nlohmann::json& params, std::string_view key) {
    const auto k = num(params, key);
    return k && *k >= 1 ? orlith_core::num::saturating_cast<std::uint64_t>(*k) : 0;
}

Read<Rows> rows(const nlohmann::json& params) {
    Rows out;
    out.summary = !params.contains("summary") || flag(params, "summary");
    if (const auto v = num(params, "confidence")) {
        const double level = *v > 0 && *v < 1 ? *v * 100 : *v;
        if (!(level > 0 && level < 100)) return bad(ANALYSIS_ID, "the confidence level must be between 0 and 100");
        out.level = level;
    }
    out.largest = kth(params, "kthLargest");
    out.smallest = kth(params, "kthSmallest");
    if (!out.summary && !out.level && out.largest == 0 && out.smallest == 0)
        return bad(ANALYSIS_ID, "choose at least one of summary, confidence, kthLargest or kthSmallest");
    return out;
}

std::string confidence_label(double level) {
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), level, std::chars_format::fixed, 1);
    return "Confidence Level(" + std::string(digits.data(), end.ptr) + "%)";
}

// One variable's label and value columns, from row 2 down.
class Block {
public:
    Block(Grid& grid, std::uint32_t col) : grid_(grid), col_(col) {}

    void row(std::string_view label, Value value) {
        grid_.txt(row_, col_, label);
        grid_.put(row_, col_ + 1, std::move(value));
        ++row_;
    }

private:
    Grid& grid_;
    std::uint32_t col_;
    std::uint32_t row_ = 2;
};

Value kth_value(const std::vector<double>& sorted, std::uint64_t k, bool largest) {
    if (k > sorted.size()) return Value::error(CellError::Num);
    return report_number(largest ? sorted[sorted.size() - k] : sorted[k - 1]);
}

void summary(Block& block, const std::vector<double>& xs, const std::vector<double>& sorted) {
    const Value div0 = Value::error(CellError::Div0);
    const std::size_t n = xs.size();
    const auto count = static_cast<double>(n);
    const double variance = var_s(xs);
    const double sd = std::sqrt(variance);
    double sum = 0;
    for (const double x : xs) sum += x;
    const std::vector<double> modes = stat::modes(xs);
    const double lowest = n ? sorted.front() : 0;
    const double highest = n ? sorted.back() : 0;

    block.row("Mean", n ? report_number(orlith_functions::math::accurate_mean(xs).value(), CellError::Div0) : div0);
    block.row("Standard Error", n > 1 ? report_number(sd / std::sqrt(count), CellError::Div0) : div0);
    block.row("Median", orlith_functions::util::finish_number(stat::median(xs)));
    block.row("Mode", modes.empty() ? Value::error(CellError::NA) : report_number(modes.front()));
    block.row("Standard Deviation", n > 1 ? report_number(sd, CellError::Div0) : div0);
    block.row("Sample Variance", n > 1 ? report_number(variance, CellError::Div0) : div0);
    block.row("Kurtosis", orlith_functions::util::finish_number(stat::kurt_of(xs)));
    block.row("Skewness", orlith_functions::util::finish_number(stat::skew_of(xs)));
    block.row("Range", report_number(highest - lowest));
    block.row("Minimum", report_number(lowest));
    block.row("Maximum", report_number(highest));
    block.row("Sum", report_number(sum));
    block.row("Count", Value::number(count));
}

Value confidence(const std::vector<double>& xs, double level) {
    const auto n = static_cast<double>(xs.size());
    if (n < 2) return Value::error(CellError::Div0);
    const Value t = callf("T.INV.2T", std::array{1 - level / 100, n - 1});
    if (!t.is_number()) return Value::error(CellError::Div0);
    return report_number(t.as_number() * std::sqrt(var_s(xs)) / std::sqrt(n), CellError::Div0);
}

}  // namespace

Read<Grid> descriptive(Session& session, const nlohmann::json& params) {
    const auto vars = range_vars(session, params);
    if (!vars) return vars.error();
    const auto wanted = rows(params);
    if (!wanted) return wanted.error();

    Grid grid;
    for (std::size_t i = 0; i < vars->size(); ++i) {
        const auto xs = numbers((*vars)[i].values, true);
        if (!xs) return xs.error();
        const std::vector<double> sorted = stat::sorted(*xs);
        const auto col = static_cast<std::uint32_t>(2 * i);
        grid.txt(0, col, (*vars)[i].name);
        Block block(grid, col);
        if (wanted->summary) summary(block, *xs, sorted);
        if (wanted->largest)
            block.row("Largest(" + std::to_string(wanted->largest) + ")", kth_value(sorted, wanted->largest, true));
        if (wanted->smallest)
            block.row("Smallest(" + std::to_string(wanted->smallest) + ")", kth_value(sorted, wanted->smallest, false));
        if (wanted->level) block.row(confidence_label(*wanted->level), confidence(*xs, *wanted->level));
    }
    return grid;
}

}  // namespace orlith_engine::cmd::analysis
