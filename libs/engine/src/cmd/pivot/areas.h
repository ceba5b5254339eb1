#pragma once

// The field moves behind "pivot.addField", "pivot.removeField" and
// "pivot.moveField". The "Σ Values" pseudo-field has no entry of its own:
// `values_on_rows` names its axis and `values_position` its place there, so
// every insertion into or removal from that axis keeps the position in step.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/pivot/plumbing.h"

namespace orlith_engine::cmd::pivot {

// The first entry of a rows, columns, values or filters list of that source column.
template <typename List>
std::optional<std::size_t> first_named(const List& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (orlith_core::utf8::eq_ignore_ascii_case(list[i].source_col, name)) return i;
    }
    return std::nullopt;
}
// The value field of that caption, else the first of that source column.
std::optional<std::size_t> value_field(const PivotTable& def, std::string_view field);
// "`{field}` isn't in the {area} area".
EngineError not_in_area(std::string_view command, std::string_view field, std::string_view area);
// Takes entry i out of rows or columns, keeping "Σ Values" in step.
PivotField take_axis_entry(PivotTable& def, bool rows, std::size_t i);

// Takes the field's entry out of "rows", "columns", "values" (by caption, else
// source column) or "filters" (report filters only); gives its source column.
orlith_core::Result<std::string, EngineError> remove_from_area(std::string_view command, PivotTable& def,
                                                               std::string_view field, std::string_view area);
// Takes every entry of the column out of rows and columns; gives the first.
std::optional<PivotField> take_from_axes(PivotTable& def, std::string_view name);
// Inserts at min(position, count), or appends.
void insert_axis_field(PivotTable& def, bool on_rows, PivotField entry, std::optional<std::size_t> position);
// A field moving between an axis and the report filters takes its item order as read
// along; on an axis that order is its order.
void take_item_order(PivotField& to, orlith_model::features::PivotFilter& from);
void take_item_order(orlith_model::features::PivotFilter& to, PivotField& from);
// Moves "Σ Values" between rows and columns.
Reply move_values_field(std::string_view command, PivotTable& def, std::string_view from, std::string_view to,
                        std::optional<std::size_t> position);

}  // namespace orlith_engine::cmd::pivot
