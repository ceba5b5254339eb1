#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_model/features/slicer.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Session;
}

// Slicers: button panels over a table column that filter through the sheet's AutoFilter.
namespace orlith_engine::cmd::slicer {

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// The rows of the slicer commands, in table order.
std::vector<CommandSpec> specs();

inline constexpr std::string_view LEFT_OF_FILTER = "The slicer's column isn't inside the sheet's filter range.";

// A slicer of the active sheet.
struct SlicerPos {
    std::size_t sheet = 0;
    std::size_t index = 0;  // in the sheet's `slicers`
    std::uint32_t id = 0;
};
// "slicer" as an id, else the slicer inserted last.
orlith_core::Result<SlicerPos, EngineError> find_slicer(const Session& session, const nlohmann::json& params);

// The distinct non-empty shown texts of a table column's data cells, first
// occurrence first, letter case ignored; empty when the table or column is gone.
std::vector<std::string> column_values(const orlith_model::workbook::Workbook& wb, std::size_t sheet,
                                       std::string_view table, std::string_view column);
// The buttons of a slicer: each item and whether it shows as selected.
std::vector<std::pair<std::string, bool>> slicer_items(const orlith_model::workbook::Workbook& wb,
                                                       std::size_t sheet,
                                                       const orlith_model::features::Slicer& slicer);
// The sheet column a slicer filters; none when its table or column is gone.
std::optional<std::uint32_t> slicer_column(const orlith_model::sheet::Sheet& sheet,
                                           const orlith_model::features::Slicer& slicer);
// Writes the slicer's selection into the sheet's AutoFilter (created over the
// table when missing) and applies it. Does nothing for a slicer whose table or
// column is gone or whose column lies left of the AutoFilter.
void reapply_slicer(orlith_model::workbook::Workbook& wb, std::size_t sheet, std::uint32_t id);

// "insert.slicer" and "table.insertSlicer".
CommandResult insert_slicer(Session& session, const nlohmann::json& params);
// "slicer.toggle": one item alone, or one item in or out of a multiple selection.
CommandResult slicer_toggle(Session& session, const nlohmann::json& params);
// "slicer.selectAll" and "slicer.clear": the slicer stops filtering.
CommandResult slicer_select_all(Session& session, const nlohmann::json& params);
// "slicer.delete": the slicer and its criterion go; the AutoFilter stays.
CommandResult slicer_delete(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::slicer
