#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_model/features/validation.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::data {

// The rows of the data commands, in table order.
std::vector<CommandSpec> specs();

// Why an entry may not go into a cell: a copy of the governing rule (its error
// style and title) and the message to show.
struct Refusal {
    orlith_model::features::Validation rule;
    std::string message;
};

// Tests the text that would be entered at (row, col) against the rule that governs
// the cell; nothing when the entry is acceptable.
std::optional<Refusal> check_validation(const orlith_model::workbook::Workbook& wb, std::size_t sheet,
                                        std::uint32_t row, std::uint32_t col, std::string_view input);

// The cells of `range` outside `cut`, as at most four rectangles: above,
// below, then left and right over the shared rows only, so none overlap.
std::vector<orlith_core::addr::RangeRef> subtract_range(const orlith_core::addr::RangeRef& range,
                                                        const orlith_core::addr::RangeRef& cut);

// Takes every cut out of every rule, in order; rules left without ranges go.
// Rule formulas stay as written.
void remove_validation_cells(std::vector<orlith_model::features::Validation>& rules,
                             const std::vector<orlith_core::addr::RangeRef>& cuts);

// A rule formula written for the anchor as it reads at (row, col), without a
// leading "="; the text itself when it does not parse or the cell is the anchor.
std::string formula_at(std::string_view text, std::uint32_t anchor_row, std::uint32_t anchor_col,
                       std::uint32_t row, std::uint32_t col);

// A rule formula for a rule whose anchor moves; the text byte for byte when
// the move changes nothing, and its leading "=" kept when it changes.
std::string move_rule_formula(std::string_view text, std::uint32_t from_row, std::uint32_t from_col,
                              std::uint32_t to_row, std::uint32_t to_col);

}  // namespace orlith_engine::cmd::data
