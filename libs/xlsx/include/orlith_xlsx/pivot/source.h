#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"

namespace orlith_model::workbook {
class Workbook;
}

// Which cells a pivot table's source text covers, and how a cache definition names them.
namespace orlith_xlsx::pivot {

struct Resolved {
    orlith_core::addr::RangeRef range;  // header row included
    std::size_t sheet = 0;
    std::string element;  // the whole worksheetSource element
};

// A range (sheet-qualified or on `default_sheet`), a table or a defined name, with or
// without leading "="; none when it names nothing usable. Names refer to names at most
// four deep: `depth` counts the names followed so far.
std::optional<Resolved> resolve_source(const orlith_model::workbook::Workbook& book, std::string_view text,
                                       std::size_t default_sheet, unsigned depth = 0);

// <worksheetSource ref="…" sheet="…"/>
std::string range_source_xml(std::string_view sheet_name, const orlith_core::addr::RangeRef& range);

}  // namespace orlith_xlsx::pivot
