/*
 * Gathers what rules need to know about their ranges as a whole: sorted numbers with mean and
 * deviation, and counts of each text. One pass over the stored values fills whichever of the two
 * was asked for.
 */
#include <algorithm>
#include <cmath>

#include "cf/lower.h"
#include "cf/rules.h"
#include "orlith_core/sort_numbers.h"
#include "orlith_engine/cf/cf_cache.h"

namespace orlith_engine::cf {

using orlith_core::value::Value;

namespace {

// Reading stops here in a range, so one huge range cannot stall a frame.
constexpr std::uint64_t MAX_CELLS_PER_RANGE = 2'000'000;

}  // namespace

std::string cell_text(const Value& v) {
    if (v.is_error()) return std::string(v.as_error().literal());
    auto text = v.to_text();
    // A value whose conversion to text fails reads as empty text.
    return text ? std::move(text).value() : std::string();
}

RuleStats gather(const orlith_model::sheet::Sheet& sheet, const std::vector<orlith_core::addr::RangeRef>& ranges,
                 bool numbers, bool counts) {
    RuleStats stats;
    const auto used = sheet.used_range();
    if (!used || (!numbers && !counts)) return stats;
    for (const auto& range : ranges) {
        // Clipping to the used range keeps a whole-column range from walking rows that hold
        // nothing.
        const std::uint32_t top = std::max(range.start.row, used->start.row);
        const std::uint32_t bottom = std::min(range.end.row, used->end.row);
        const std::uint32_t left = std::max(range.start.col, used->start.col);
        const std::uint32_t right = std::min(range.end.col, used->end.col);
        if (top > bottom || left > right) continue;
        std::uint64_t read = 0;
        for (std::uint32_t row = top; row <= bottom && read < MAX_CELLS_PER_RANGE; ++row) {
            // Empty cells count towards the limit too.
            for (std::uint32_t col = left; col <= right && read < MAX_CELLS_PER_RANGE; ++col, ++read) {
                const Value v = sheet.value(row, col);
                if (v.is_empty()) continue;
                // An infinity or NaN would spoil the mean, and the sort expects finite numbers.
                if (numbers && v.is_number() && std::isfinite(v.as_number())) stats.numbers.push_back(v.as_number());
                if (counts) ++stats.counts[lower(cell_text(v))];
            }
        }
    }
    // Top10 and percentile limits index into this order.
    orlith_core::sort_numbers(stats.numbers);
    // A divisor of 1 makes mean and deviation 0 when there are no numbers.
    const double n = stats.numbers.empty() ? 1.0 : static_cast<double>(stats.numbers.size());
    double sum = 0.0;
    for (const double x : stats.numbers) sum += x;
    stats.mean = sum / n;
    double squares = 0.0;
    for (const double x : stats.numbers) squares += (x - stats.mean) * (x - stats.mean);
    // Divides by n, not n - 1: for 2 and 4 the deviation is 1.
    stats.deviation = std::sqrt(squares / n);
    return stats;
}

}  // namespace orlith_engine::cf
