#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_engine/error.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Session;
}

// The references the what-if and data-tool commands read. Every failure is
// reported against the running command, whose identifier each reader is given.
namespace orlith_engine::cmd::whatif {

struct SheetCellRef {
    std::size_t sheet = 0;
    orlith_core::addr::CellRef cell;
};

struct SheetRange {
    std::size_t sheet = 0;
    orlith_core::addr::RangeRef range;
};

// Distinct cells of one sheet in the order first named.
struct CellList {
    std::size_t sheet = 0;
    std::vector<orlith_core::addr::CellRef> cells;
};

// The sheet a reference names (ASCII case ignored), else `fallback` when it names none.
orlith_core::Result<std::size_t, EngineError> sheet_named(const orlith_model::workbook::Workbook& wb,
                                                          const std::optional<std::string>& sheet_part,
                                                          std::size_t fallback, std::string_view command);

// "Sheet2!B3", "'It''s'!$B$3" or "B3" on the active sheet; exactly one cell.
orlith_core::Result<SheetCellRef, EngineError> cell_arg(const Session& session, const nlohmann::json& params,
                                                        std::string_view key, std::string_view command);
// The range under `key`, read by parse_range on the active document's workbook.
orlith_core::Result<SheetRange, EngineError> range_arg(const Session& session, const nlohmann::json& params,
                                                       std::string_view key, std::string_view command);
// An optionally sheet-qualified range; whole columns and rows are cut to the
// sheet's used range, keeping their first row and column.
orlith_core::Result<SheetRange, EngineError> parse_range(const orlith_model::workbook::Workbook& wb,
                                                         std::string_view text, std::string_view command);
// "B2:B4, D7": cells and ranges on one sheet, at most `limit` cells, each once.
// No piece at all gives the active sheet and no cells.
orlith_core::Result<CellList, EngineError> cell_list(const orlith_model::workbook::Workbook& wb,
                                                     std::string_view text, std::string_view command,
                                                     std::size_t limit);

// A value as a command result: an error as its literal, an array as its
// top-left element, a number that is not finite as null.
nlohmann::json value_json(const orlith_core::value::Value& value);

}  // namespace orlith_engine::cmd::whatif
