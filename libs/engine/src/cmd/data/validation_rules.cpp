/*
 * Cuts cells out of validation rules and keeps the rules' formulas pointing at the same cells. A
 * rule's formulas are written relative to its anchor, the start of its first range.
 * remove_validation_cells passes each range through subtract_range, and when the anchor has moved
 * it has move_rule_formula shift the references by way of formula_at. Formula text that does not
 * parse comes back unchanged.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orlith_engine/cmd/data.h"
#include "orlith_formula/adjust.h"
#include "orlith_formula/input.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::addr::RangeRef;

}  // namespace

// Returns up to four pieces that do not overlap: full-width strips above and below the cut, then
// the parts left and right of it. B2:E6 less C3:D4 gives B2:E2, B5:E6, B3:B4 and E3:E4. The order
// matters, because the first piece of a rule's first range can become its new anchor.
std::vector<RangeRef> subtract_range(const RangeRef& range, const RangeRef& cut) {
    const auto [r1, c1] = range.start;
    const auto [r2, c2] = range.end;
    const auto [R1, C1] = cut.start;
    const auto [R2, C2] = cut.end;
    if (R2 < r1 || r2 < R1 || C2 < c1 || c2 < C1) return {range};
    std::vector<RangeRef> pieces;
    const std::uint32_t top = std::max(r1, R1);
    const std::uint32_t bottom = std::min(r2, R2);
    // The comparison also guards the subtraction: R1 is above r1, so R1 - 1 cannot wrap below
    // zero. The same goes for C1 - 1.
    if (r1 < R1) pieces.push_back({{r1, c1}, {R1 - 1, c2}});
    if (R2 < r2) pieces.push_back({{R2 + 1, c1}, {r2, c2}});
    if (c1 < C1) pieces.push_back({{top, c1}, {bottom, C1 - 1}});
    if (C2 < c2) pieces.push_back({{top, C2 + 1}, {bottom, c2}});
    return pieces;
}

void remove_validation_cells(std::vector<orlith_model::features::Validation>& rules,
                             const std::vector<RangeRef>& cuts) {
    for (orlith_model::features::Validation& rule : rules) {
        if (rule.ranges.empty()) continue;
        // Read before cutting, because the loop below replaces the ranges.
        const auto from = rule.ranges.front().start;
        for (const RangeRef& cut : cuts) {
            // Each cut works on what the previous cuts left over.
            std::vector<RangeRef> kept;
            for (const RangeRef& range : rule.ranges) {
                std::vector<RangeRef> pieces = subtract_range(range, cut);
                kept.insert(kept.end(), pieces.begin(), pieces.end());
            }
            rule.ranges = std::move(kept);
        }
        // Relative references are written for the anchor: keep them on the same cells.
        if (rule.ranges.empty() || rule.ranges.front().start == from) continue;
        // Cutting A1:A3 from A1:A10 moves the anchor to A4, so =B1>0 becomes =B4>0.
        const auto to = rule.ranges.front().start;
        rule.f1 = move_rule_formula(rule.f1, from.row, from.col, to.row, to.col);
        if (rule.f2) *rule.f2 = move_rule_formula(*rule.f2, from.row, from.col, to.row, to.col);
    }
    std::erase_if(rules, [](const orlith_model::features::Validation& rule) { return rule.ranges.empty(); });
}

std::string formula_at(std::string_view text, std::uint32_t anchor_row, std::uint32_t anchor_col,
                       std::uint32_t row, std::uint32_t col) {
    if (anchor_row == row && anchor_col == col) return std::string(text);
    auto parsed = orlith_formula::parser::parse_syntax(orlith_formula::input::without_equals(text));
    if (!parsed) return std::string(text);
    // Signed and wider than the coordinates, as a shift up or left is negative.
    const std::int64_t dr = std::int64_t{row} - std::int64_t{anchor_row};
    const std::int64_t dc = std::int64_t{col} - std::int64_t{anchor_col};
    return orlith_formula::printer::print(orlith_formula::adjust::shift_relative(std::move(parsed).value(), dr, dc));
}

std::string move_rule_formula(std::string_view text, std::uint32_t from_row, std::uint32_t from_col,
                              std::uint32_t to_row, std::uint32_t to_col) {
    if (from_row == to_row && from_col == to_col) return std::string(text);
    auto parsed = orlith_formula::parser::parse_syntax(orlith_formula::input::without_equals(text));
    if (!parsed) return std::string(text);
    std::string moved = formula_at(text, from_row, from_col, to_row, to_col);
    // When the shift changes nothing, as with purely absolute references, the original text is
    // kept instead of its reprinted form. Otherwise the leading "=" that parsing dropped is put
    // back if there was one.
    if (moved == orlith_formula::printer::print(parsed.value())) return std::string(text);
    return text.starts_with('=') ? "=" + moved : moved;
}

}  // namespace orlith_engine::cmd::data
