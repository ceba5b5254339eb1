#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_core/cell_error.h"
#include "orlith_core/result.h"
#include "orlith_formula/struct_ref.h"
#include "orlith_model/features/table.h"

// Which cells of a table a structured reference reads: shared by evaluation and
// by turning a table's references into plain ones.
namespace orlith_model::features {

// The rows of a table's data, first and last; none when it has no data rows.
std::optional<std::pair<std::uint32_t, std::uint32_t>> data_rows(const Table& table);

// The area `ref` names in `table`, read from a formula on row `row`: #REF! for
// a missing part or column, #VALUE! for a this-row form outside the table's rows.
orlith_core::Result<orlith_core::addr::RangeRef, orlith_core::value::CellError> struct_area(
    const Table& table, const orlith_formula::ast::StructRef& ref, std::uint32_t row);

}  // namespace orlith_model::features
