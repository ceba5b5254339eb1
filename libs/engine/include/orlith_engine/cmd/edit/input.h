#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"
#include "orlith_formula/ast.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/store/cell.h"

// What typed text becomes in a cell. The caller stores the result.
namespace orlith_engine::cmd::edit {

// The cell a text entered at the position makes: none when the position must
// hold no cell. May intern derived styles (implied formats, wrapping) into
// `wb`; a text over the cell's character limit, or a formula that does not read
// or has wrong argument counts, is a Message.
orlith_core::Result<std::optional<orlith_model::cell::Cell>, EngineError> input_to_cell(
    std::string_view text, std::size_t sheet, std::uint32_t row, std::uint32_t col,
    orlith_model::workbook::Workbook& wb);

// The text a user would have typed for a JSON value: null is "", booleans
// "TRUE"/"FALSE", numbers their JSON text, arrays and objects compact JSON.
std::string json_to_input(const nlohmann::json& value);

// The refusal for the first registered function called with too few or too many arguments.
std::optional<std::string> check_arg_counts(const orlith_formula::ast::Expr& tree);

}  // namespace orlith_engine::cmd::edit
