#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::passthrough {

// The workbook's chart sheets: for each, the number of model worksheets before it and
// its sheet element. `positions` has one entry per sheet element, set for worksheets.
std::vector<std::pair<std::uint32_t, const xml::El*>> chart_sheet_entries(
    const xml::El& workbook, std::span<const orlith_model::preserved::PreservedRel> rels,
    std::span<const std::optional<std::size_t>> positions);

}  // namespace orlith_xlsx::passthrough
