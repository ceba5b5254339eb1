/*
 * Turns chart enumerators and trendline variants into text by using their numeric position as an
 * index into a name table, so each table must keep the order of its type.
 */
#include "orlith_model/features/chart.h"

#include <charconv>

#include "features/names.h"

namespace orlith_model::features {

std::string_view name(ChartKind kind) noexcept { return name_at(CHART_KIND_NAMES, static_cast<std::size_t>(kind)); }

std::string_view name(LegendPos pos) noexcept { return name_at(LEGEND_POS_NAMES, static_cast<std::size_t>(pos)); }

// Polynomial and moving-average kinds get their number in brackets, as in "(3)" for order 3;
// others give the bare name.
std::string debug_text(const TrendlineKind& kind) {
    const TrendlineKind::variant& storage = kind;
    std::string text(name_at(TRENDLINE_KIND_NAMES, storage.index()));
    auto append_count = [&text](auto count) {
        char digits[16];
        text += '(';
        text.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
        text += ')';
    };
    if (const auto* polynomial = std::get_if<TrendlineKind::Polynomial>(&storage))
        append_count(unsigned{polynomial->order});
    else if (const auto* average = std::get_if<TrendlineKind::MovingAverage>(&storage))
        append_count(average->period);
    return text;
}

}  // namespace orlith_model::features
