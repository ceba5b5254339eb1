/*
 * Rewrites a rule's formula text as it reads at another cell, moving relative references by the
 * distance from the anchor. At the anchor itself, or when parsing fails, the text comes back
 * unchanged.
 */
#include <cstdint>

#include "orlith_engine/cf/cf_cache.h"
#include "orlith_formula/adjust.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

namespace orlith_engine::cf {

std::string relative(std::string_view text, std::uint32_t anchor_row, std::uint32_t anchor_col, std::uint32_t row,
                     std::uint32_t col) {
    if (row == anchor_row && col == anchor_col) return std::string(text);
    std::string_view body = text;
    while (!body.empty() && body.front() == '=') body.remove_prefix(1);
    auto tree = orlith_formula::parser::parse_syntax(body);
    if (!tree.ok()) return std::string(text);
    // Signed, since a cell may lie above or left of the anchor.
    const auto rows = static_cast<std::int64_t>(row) - static_cast<std::int64_t>(anchor_row);
    const auto cols = static_cast<std::int64_t>(col) - static_cast<std::int64_t>(anchor_col);
    return orlith_formula::printer::print(orlith_formula::adjust::shift_relative(std::move(tree).value(), rows, cols));
}

}  // namespace orlith_engine::cf
