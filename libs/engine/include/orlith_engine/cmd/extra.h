#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/doc_state.h"

namespace orlith_engine::cmd::extra {

// The rows of the chart design, arrange, window, script and function-library commands, in table order.
std::vector<CommandSpec> specs();

// Gives `restored` the watch list (the "_vq_watch" name) of `earlier`, so undo
// and redo never change it; copies `restored` only when the lists differ.
void keep_watch_list(const WorkbookHandle& earlier, WorkbookHandle& restored);

// The number-format code that shows a logical value as a checkbox.
inline constexpr std::string_view CHECKBOX_FORMAT = "checkbox";

// Whether the position shows a checkbox: its effective style (the cell's own,
// else its row's, else its column's) has exactly that code. No past the sheets.
bool is_checkbox_cell(const orlith_model::workbook::Workbook& book, std::size_t sheet, std::uint32_t row,
                      std::uint32_t col);

}  // namespace orlith_engine::cmd::extra
