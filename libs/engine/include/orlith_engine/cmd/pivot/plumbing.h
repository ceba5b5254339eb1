#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"
#include "orlith_engine/pivot/source.h"
#include "orlith_model/features/pivot.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Session;
}

// What every pivot command shares: finding the pivot table, reading the
// parameters, and the frame that changes a definition and rewrites its report.
namespace orlith_engine::cmd::pivot {

namespace pv = ::orlith_engine::pivot;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotFunc;
using orlith_model::features::PivotTable;

using Reply = orlith_core::Result<nlohmann::json, EngineError>;

// A pivot table by its place: the sheet's index and its index in that sheet's list.
struct PivotPos {
    std::size_t sheet = 0;
    std::size_t index = 0;
};

// "pivot" as a name (ASCII case ignored) or an id, the active sheet first;
// without it, the report at the active cell, else the active sheet's last.
orlith_core::Result<PivotPos, EngineError> find_pivot(const Session& session, const nlohmann::json& params);

// The text under "field".
orlith_core::Result<std::string, EngineError> field_param(std::string_view command, const nlohmann::json& params);
// "rows", "columns", "values" or "filters".
orlith_core::Result<std::string, EngineError> area_param(std::string_view command,
                                                         std::optional<std::string_view> text);
std::optional<PivotFunc> func_param(std::optional<std::string_view> text);
std::optional<PivotDateGroup> group_param(std::optional<std::string_view> text);
// The first row field, else column field, of that source column.
orlith_core::Result<PivotField*, EngineError> axis_field(std::string_view command, PivotTable& def,
                                                         std::string_view name);
// A source column's own spelling of the name.
orlith_core::Result<std::string, EngineError> canonical(std::string_view command, const pv::Source& source,
                                                        std::string_view name);
// The same, also finding calculated fields; a source column wins over a calculated field.
orlith_core::Result<std::string, EngineError> canonical_any(std::string_view command, const PivotTable& def,
                                                            const pv::Source& source, std::string_view name);
// "Σ Values", or "values" in any case when no source column is named so.
bool is_values_field(const pv::Source& source, std::string_view text);
// A row or column field uses that source column.
bool in_axes(const PivotTable& def, std::string_view name);
// A text as a list of one, an array's first MAX_FIELD_LIST elements, else nothing.
inline constexpr std::size_t MAX_FIELD_LIST = 512;
std::vector<nlohmann::json> field_list(const nlohmann::json* value);
// "source" (else "range") as a source text, or the table or region at the selection.
orlith_core::Result<std::string, EngineError> source_param(const Session& session, const nlohmann::json& params);
// The first table of the sheet whose range holds the cell.
const orlith_model::features::Table* table_at(const orlith_model::sheet::Sheet& sheet,
                                              orlith_core::addr::CellRef cell);
// A copy of the parameters with the key set.
nlohmann::json with(const nlohmann::json& params, std::string_view key, nlohmann::json value);
// A plain-message failure.
EngineError other(std::string text);
// Only the JSON value true replaces other data.
bool replace_param(const nlohmann::json& params);

// A command's own step on the working copy of a definition, with the source read for it.
using Change = std::function<Reply(PivotTable&, const pv::Source&)>;

// One transaction: read the source, run the change, store the definition,
// rewrite the report and recalculate; an object result gets "range". `given`
// is a source the caller read already, used instead of the stored one.
Reply update(Session& session, std::size_t sheet, std::size_t index, bool replace, const Change& change,
             std::optional<pv::Source> given = std::nullopt);

// --- Placing fields (src/cmd/pivot/areas.cpp) ---

// Row and column fields together, and value fields, a definition may hold.
inline constexpr std::size_t MAX_AXIS_FIELDS = 32;
inline constexpr std::size_t MAX_VALUE_FIELDS = 256;

// Places a source column or calculated field in "rows", "columns", "values" or
// "filters" of the working copy. Invalid-parameters failures name `command`.
// A field already on an axis moves with its sort, grouping and collapsed
// items; a new value field gets `caption` (a source header is refused) or the
// automatic one, made unique. `position` is an index within the target list
// once the field left it, clamped; none appends.
orlith_core::Result<void, EngineError> add_to_area(std::string_view command, PivotTable& def,
                                                   const pv::Source& source, std::string_view field,
                                                   std::string_view area, std::optional<PivotFunc> func,
                                                   std::optional<std::string_view> caption,
                                                   std::optional<std::size_t> position);
// `base`, else base2, base3, … up to base9999 as no value field but the
// skipped one is captioned so (ASCII case ignored); else `base` itself.
std::string unique_value_name(const PivotTable& def, std::string_view base, std::optional<std::size_t> skipped);
// "Sum of Sales", "Count Numbers of Units".
std::string auto_name(PivotFunc func, std::string_view field);

// --- Item filters (src/cmd/pivot/filter_sort.cpp) ---

inline constexpr std::size_t MAX_FILTER_LABELS = 100'000;
// "selected" as item labels: none for absent or null, a text as a list of
// one, an array's elements with null as "(blank)" and other values as JSON text.
orlith_core::Result<std::optional<std::vector<std::string>>, EngineError> selected_labels(
    const nlohmann::json* given);

// The JSON description of a definition held by sheet `sheet`; reads no source.
nlohmann::json pivot_json(std::span<const orlith_model::workbook::SheetHandle> sheets, std::size_t sheet,
                          const PivotTable& def);

// The handlers.
Reply refresh_pivot(Session& session, const nlohmann::json& params);
Reply refresh_all(Session& session, const nlohmann::json& params);
Reply delete_pivot(Session& session, const nlohmann::json& params);
Reply fields(Session& session, const nlohmann::json& params);
Reply list(Session& session, const nlohmann::json& params);
Reply add_field(Session& session, const nlohmann::json& params);
Reply remove_field(Session& session, const nlohmann::json& params);
Reply move_field(Session& session, const nlohmann::json& params);
Reply insert_pivot(Session& session, const nlohmann::json& params);
Reply summarize_table(Session& session, const nlohmann::json& params);
Reply recommended(Session& session, const nlohmann::json& params);
Reply value_settings(Session& session, const nlohmann::json& params);
Reply filter_field(Session& session, const nlohmann::json& params);
Reply sort_field(Session& session, const nlohmann::json& params);
Reply calculated_field(Session& session, const nlohmann::json& params);
Reply insert_pivot_chart(Session& session, const nlohmann::json& params);
Reply group(Session& session, const nlohmann::json& params);
Reply collapse(Session& session, const nlohmann::json& params);
// "pivot.layout", "pivot.reportLayout" and "pivot.style"; the next two end in it.
Reply layout(Session& session, const nlohmann::json& params);
Reply grand_totals(Session& session, const nlohmann::json& params);
Reply subtotals(Session& session, const nlohmann::json& params);
Reply change_source(Session& session, const nlohmann::json& params);

// "PivotTable{n}" for the smallest n that no pivot table is named (ASCII case ignored).
std::string next_pivot_name(std::span<const orlith_model::workbook::SheetHandle> sheets);
// Up to five ready-made layouts for a source: {index, title, rows, columns, values}.
std::vector<nlohmann::json> suggestions(const orlith_model::workbook::Workbook& wb, const pv::Source& source);

}  // namespace orlith_engine::cmd::pivot
