/*
 * Edits the rows, columns, values and filters lists of a PivotTable definition. add_to_area and
 * remove_from_area choose the list from the area word and pass the work to a helper for that kind
 * of area. Column names are compared without regard to ASCII case. A column stands on one axis or
 * among the report filters, though it may be in Values too; a filter entry whose column is on an
 * axis holds that field's item selection and isn't a report filter. Axis edits go through
 * take_axis_entry and insert_axis_field, which keep values_position right.
 */
#include "areas.h"

#include <algorithm>
#include <string>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_core::utf8::trim;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotSort;
using orlith_model::features::PivotValue;

// Indexed by the numeric value of PivotFunc, so order and length must match that enum. A function
// with value 4 on Sales is captioned "Min of Sales".
constexpr std::string_view FUNC_WORDS[] = {"Sum", "Count",         "Average", "Max",     "Min", "Product",
                                           "Count Numbers", "StdDev", "StdDevp", "Var", "Varp"};

constexpr std::size_t MAX_NAME_SUFFIX = 9999;

template <typename List>
auto at(List& list, std::size_t i) {
    return list.begin() + static_cast<std::ptrdiff_t>(i);
}

// In a list of three, position 10 becomes 3, the end, and so does no position.
template <typename List, typename Entry>
void insert_clamped(List& list, Entry entry, std::optional<std::size_t> position) {
    const std::size_t i = std::min(position.value_or(list.size()), list.size());
    list.insert(at(list, i), std::move(entry));
}

// values_position counts along one axis, so edits to the other must leave it alone.
bool on_pseudo_axis(const PivotTable& def, bool rows) { return def.values_on_rows == rows; }

// Removal at index i of the pseudo-field's axis, which then holds `count` fields.
void removed_at(PivotTable& def, std::size_t i, std::size_t count) {
    // An empty position means that "Σ Values" stands last, so there is nothing to shift.
    // Otherwise, with three fields and position 2, removing field 0 gives position 1, while
    // removing field 2 leaves two fields and clears the position, as nothing follows it any more.
    if (!def.values_position) return;
    auto& p = *def.values_position;
    if (p > i) --p;
    if (p >= count) def.values_position.reset();
}

// The column's filters go with it, because an entry that held the axis field's selection would
// otherwise turn into a report filter. The returned name is the stored spelling.
orlith_core::Result<std::string, EngineError> remove_from_axis(std::string_view command, PivotTable& def,
                                                               std::string_view field, bool rows) {
    const auto i = first_named(rows ? def.rows : def.columns, field);
    if (!i) return not_in_area(command, field, rows ? "rows" : "columns");
    std::string name = take_axis_entry(def, rows, *i).source_col;
    std::erase_if(def.filters, [&](const PivotFilter& f) { return eq_ignore_ascii_case(f.source_col, name); });
    return name;
}

// A source column takes precedence over a calculated field of the same name.
bool is_calculated(const PivotTable& def, const pv::Source& source, std::string_view field) {
    if (source.col(field)) return false;
    const std::string_view trimmed = trim(field);
    return std::any_of(def.calculated_fields.begin(), def.calculated_fields.end(),
                       [&](const auto& calc) { return eq_ignore_ascii_case(calc.name, trimmed); });
}

orlith_core::Result<void, EngineError> add_value(PivotTable& def, const pv::Source& source, std::string name,
                                                 bool calculated, std::optional<PivotFunc> func,
                                                 std::optional<std::string_view> caption,
                                                 std::optional<std::size_t> position) {
    // Tested before anything is built, so a full Values area is left as it was.
    if (def.values.size() >= MAX_VALUE_FIELDS) {
        return other("A PivotTable can have at most " + std::to_string(MAX_VALUE_FIELDS) + " value fields.");
    }
    PivotValue value;
    if (func) {
        value.func = *func;
    } else {
        // Calculated fields and numeric columns are summed; a text column, or a name the source
        // can't find, is counted.
        const auto column = source.col(name);
        const bool numeric = calculated || (column && source.numeric[*column]);
        value.func = numeric ? PivotFunc::Sum : PivotFunc::Count;
    }
    std::string base;
    // A blank caption is treated as none and gets the automatic name. A caption that matches a
    // source column is refused.
    if (caption && !trim(*caption).empty()) {
        if (source.col(*caption)) return other("PivotTable field name already exists.");
        base = std::string(*caption);
    } else {
        base = auto_name(value.func, name);
    }
    value.name = unique_value_name(def, base, std::nullopt);
    // Moved last, because the column lookup and the automatic name above still read it.
    value.source_col = std::move(name);
    insert_clamped(def.values, std::move(value), position);
    return {};
}

orlith_core::Result<void, EngineError> add_axis(PivotTable& def, std::string name, bool rows,
                                                std::optional<std::size_t> position) {
    // At the limit a field already on an axis is still let through, since it changes place and
    // doesn't add to the count.
    if (def.rows.size() + def.columns.size() >= MAX_AXIS_FIELDS && !in_axes(def, name)) {
        return other("A PivotTable can have at most " + std::to_string(MAX_AXIS_FIELDS) + " row and column fields.");
    }
    // The old entry comes out before the insert, so the column never stands on the axes twice and
    // keeps its settings. Adding B at 2 to rows [A, B, C] gives [A, C, B].
    std::optional<PivotField> entry = take_from_axes(def, name);
    if (!entry) {
        entry.emplace();
        entry->source_col = name;
        if (const auto i = first_named(def.filters, name)) take_item_order(*entry, def.filters[*i]);
    }
    // A filter without a selection was just a report filter and ends when the field joins an axis.
    // One with a selection stays and goes on limiting the field's items.
    std::erase_if(def.filters, [&](const PivotFilter& f) {
        return !f.selected && eq_ignore_ascii_case(f.source_col, name);
    });
    insert_axis_field(def, rows, std::move(*entry), position);
    return {};
}

// Taking the column off the axes first turns any filter entry that held its selection into a
// report filter. That entry is reused, not replaced, so the selection survives the change.
void add_filter(PivotTable& def, std::string name, std::optional<std::size_t> position) {
    std::optional<PivotField> from_axes = take_from_axes(def, name);
    PivotFilter entry;
    if (const auto i = first_named(def.filters, name)) {
        entry = std::move(def.filters[*i]);
        def.filters.erase(at(def.filters, *i));
    } else {
        entry.source_col = std::move(name);
    }
    if (from_axes) take_item_order(entry, *from_axes);
    insert_clamped(def.filters, std::move(entry), position);
}

}  // namespace

EngineError not_in_area(std::string_view command, std::string_view field, std::string_view area) {
    return bad(command, "`" + std::string(field) + "` isn't in the " + std::string(area) + " area");
}

// All captions are tried before any source column. With "Sum of Sales" and "Count of Sales" both
// on Sales, "count of sales" gives 1 and "Sales" gives 0.
std::optional<std::size_t> value_field(const PivotTable& def, std::string_view field) {
    for (std::size_t i = 0; i < def.values.size(); ++i) {
        if (eq_ignore_ascii_case(def.values[i].name, field)) return i;
    }
    return first_named(def.values, field);
}

// The index must be valid; it isn't checked here. The position is adjusted after the erase because
// removed_at needs the number of fields left.
PivotField take_axis_entry(PivotTable& def, bool rows, std::size_t i) {
    auto& list = rows ? def.rows : def.columns;
    PivotField entry = std::move(list[i]);
    list.erase(at(list, i));
    if (on_pseudo_axis(def, rows)) removed_at(def, i, list.size());
    return entry;
}

std::string auto_name(PivotFunc func, std::string_view field) {
    return std::string(FUNC_WORDS[static_cast<std::size_t>(func)]) + " of " + std::string(field);
}

// The suffix starts at 2 and follows without a space, so a second "Sum of Sales" becomes "Sum of
// Sales2". If every suffix up to the limit is taken, the base comes back unchanged although it is
// in use. `skipped` lets a value field be compared with the others but not with itself.
std::string unique_value_name(const PivotTable& def, std::string_view base, std::optional<std::size_t> skipped) {
    const auto taken = [&](std::string_view caption) {
        for (std::size_t i = 0; i < def.values.size(); ++i) {
            // An empty optional is unequal to every index, so with no `skipped` all value fields
            // are compared.
            if (i != skipped && eq_ignore_ascii_case(def.values[i].name, caption)) return true;
        }
        return false;
    };
    if (!taken(base)) return std::string(base);
    for (std::size_t n = 2; n <= MAX_NAME_SUFFIX; ++n) {
        std::string candidate = std::string(base) + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
    return std::string(base);
}

std::optional<PivotField> take_from_axes(PivotTable& def, std::string_view name) {
    std::optional<PivotField> first;
    for (const bool rows : {true, false}) {
        const auto& list = rows ? def.rows : def.columns;
        // The index stays put after a removal, because the next entry has slid into its place.
        // Rows are searched first, so a rows entry is the one returned.
        for (std::size_t i = 0; i < list.size();) {
            if (!eq_ignore_ascii_case(list[i].source_col, name)) {
                ++i;
                continue;
            }
            PivotField entry = take_axis_entry(def, rows, i);
            if (!first) first = std::move(entry);
        }
    }
    return first;
}

// The sort is cleared so that the order taken over is the one that counts. An empty order changes
// neither, and the order is moved out of the filter, not copied.
void take_item_order(PivotField& to, PivotFilter& from) {
    if (from.item_order.empty()) return;
    to.item_order = std::move(from.item_order);
    to.sort = PivotSort::None;
}

// Unlike the other direction, an order that the filter already has wins.
void take_item_order(PivotFilter& to, PivotField& from) {
    if (to.item_order.empty()) to.item_order = std::move(from.item_order);
}

void insert_axis_field(PivotTable& def, bool on_rows, PivotField entry, std::optional<std::size_t> position) {
    auto& list = on_rows ? def.rows : def.columns;
    const std::size_t i = std::min(position.value_or(list.size()), list.size());
    list.insert(at(list, i), std::move(entry));
    // A field inserted exactly where "Σ Values" stands goes in front of it. With A, Σ Values, B
    // the position is 1; inserting C at 1 makes it 2 and gives A, C, Σ Values, B.
    if (on_pseudo_axis(def, on_rows) && def.values_position && *def.values_position >= i) ++*def.values_position;
}

orlith_core::Result<void, EngineError> add_to_area(std::string_view command, PivotTable& def,
                                                   const pv::Source& source, std::string_view field,
                                                   std::string_view area, std::optional<PivotFunc> func,
                                                   std::optional<std::string_view> caption,
                                                   std::optional<std::size_t> position) {
    // Checked before the name is resolved, so a calculated field sent to another area gets the
    // specific message.
    const bool calculated = is_calculated(def, source, field);
    if (calculated && area != "values") return other("A calculated field can only be placed in the Values area.");
    auto name = canonical_any(command, def, source, field);
    if (!name) return name.error();
    if (area == "values") return add_value(def, source, std::move(*name), calculated, func, caption, position);
    if (area == "rows" || area == "columns") return add_axis(def, std::move(*name), area == "rows", position);
    // Any area word not handled above ends up here, so callers must pass one of the four known
    // words.
    add_filter(def, std::move(*name), position);
    return {};
}

orlith_core::Result<std::string, EngineError> remove_from_area(std::string_view command, PivotTable& def,
                                                               std::string_view field, std::string_view area) {
    if (area == "rows" || area == "columns") return remove_from_axis(command, def, field, area == "rows");
    if (area == "values") {
        const auto i = value_field(def, field);
        if (!i) return not_in_area(command, field, "values");
        std::string name = std::move(def.values[*i].source_col);
        def.values.erase(at(def.values, *i));
        return name;
    }
    for (std::size_t i = 0; i < def.filters.size(); ++i) {
        const std::string& name = def.filters[i].source_col;
        // An entry whose column is on an axis holds that field's selection and is passed over, so
        // removing from filters can't drop it.
        if (!eq_ignore_ascii_case(name, field) || in_axes(def, name)) continue;
        // `name` refers into the entry about to be erased, so the string is moved out first.
        std::string taken = std::move(def.filters[i].source_col);
        def.filters.erase(at(def.filters, i));
        return taken;
    }
    return not_in_area(command, field, "filters");
}

// `from` must be the axis where the pseudo-field stands now. No list entry moves; just the axis
// flag and the position change, and equal areas are allowed.
Reply move_values_field(std::string_view command, PivotTable& def, std::string_view from, std::string_view to,
                        std::optional<std::size_t> position) {
    if (from != (def.values_on_rows ? "rows" : "columns")) return not_in_area(command, "Σ Values", from);
    if (to != "rows" && to != "columns") {
        return other("The field you are moving cannot be placed in that PivotTable area.");
    }
    def.values_on_rows = to == "rows";
    // With three row fields, position 1 is stored, while 3 or more clears the position, which
    // stands for last place.
    if (def.values_on_rows && position && *position < def.rows.size()) {
        def.values_position = *position;
    } else {
        def.values_position.reset();
    }
    return nlohmann::json{{"field", "Σ Values"}, {"to", std::string(to)}};
}

}  // namespace orlith_engine::cmd::pivot
