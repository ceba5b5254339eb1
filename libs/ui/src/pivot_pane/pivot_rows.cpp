/*
 * Works out what the pivot pane shows without drawing anything: which pivot a cell belongs to,
 * which entries an area lists and which commands an entry's menu offers. The listing's JSON may
 * lack members or hold other types, and such parts are ignored. When a pivot has several value
 * fields, area_entries adds an extra entry to rows or columns. field_menu recognises that entry by
 * its text alone, so both must use VALUES_ENTRY.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "orlith_ui/pivot_pane/pivot_pane.h"

namespace orlith_ui::pivot_pane {

using nlohmann::json;

namespace {

constexpr std::string_view VALUES_ENTRY = "\u03A3 Values";

// Both corners are inclusive; start must not lie below or to the right of end, or nothing matches.
bool holds(const orlith_core::addr::RangeRef& range, orlith_core::addr::CellRef cell) {
    return cell.row >= range.start.row && cell.row <= range.end.row && cell.col >= range.start.col &&
           cell.col <= range.end.col;
}

// The first key holding a string wins: {"name": 5, "field": "Region"} gives "Region". Without one
// the entry yields nothing, and area_entries leaves it out.
std::optional<std::string> entry_text(const json& entry) {
    if (entry.is_string()) return entry.get<std::string>();
    if (!entry.is_object()) return std::nullopt;
    for (const char* key : {"name", "field", "sourceCol"})
        if (const auto found = entry.find(key); found != entry.end() && found->is_string())
            return found->get<std::string>();
    return std::nullopt;
}

std::size_t list_size(const json& answer, const char* key) {
    const auto found = answer.is_object() ? answer.find(key) : answer.end();
    return answer.is_object() && found != answer.end() && found->is_array() ? found->size() : 0;
}

}  // namespace

// The first match in sheet order wins. A pivot with no last_range can be found only at its anchor
// cell.
std::optional<std::string> find_pivot(const orlith_model::sheet::Sheet& sheet, orlith_core::addr::CellRef cell) {
    for (const auto& pivot : sheet.pivots)
        if ((pivot.last_range && holds(*pivot.last_range, cell)) || pivot.anchor == cell) return pivot.name;
    return std::nullopt;
}

std::vector<std::string> area_entries(const json& answer, std::string_view area) {
    std::vector<std::string> entries;
    if (!answer.is_object()) return entries;
    if (const auto list = answer.find(area); list != answer.end() && list->is_array())
        for (const json& entry : *list)
            if (auto text = entry_text(entry)) entries.push_back(std::move(*text));
    if (area != "rows" && area != "columns") return entries;
    const auto on_rows = answer.find("valuesOnRows");
    const bool rows = on_rows != answer.end() && on_rows->is_boolean() && on_rows->get<bool>();
    // The extra entry needs at least two value fields and goes to one area only: rows when
    // valuesOnRows is true, otherwise columns.
    if (list_size(answer, "values") < 2 || (area == "rows") != rows) return entries;
    std::size_t at = entries.size();
    // Without a usable position the entry goes last. Among three entries, position 1 puts it
    // second, and 9 is cut to 3, the end, so the insert stays in range.
    if (const auto position = answer.find("valuesPosition");
        position != answer.end() && position->is_number_integer() && position->get<std::int64_t>() >= 0)
        at = static_cast<std::size_t>(std::min<std::int64_t>(position->get<std::int64_t>(),
                                                             static_cast<std::int64_t>(entries.size())));
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::string(VALUES_ENTRY));
    return entries;
}

std::vector<MenuItem> field_menu(std::string_view area, std::string_view entry) {
    static constexpr std::array<std::pair<const char*, const char*>, 4> MOVES = {
        {{"rows", "Move to Row Labels"},
         {"columns", "Move to Column Labels"},
         {"filters", "Move to Report Filter"},
         {"values", "Move to Values"}}};
    const bool values_entry = entry == VALUES_ENTRY;
    const std::string field(entry);
    std::vector<MenuItem> items;
    for (const auto& [target, label] : MOVES) {
        if (target == area) continue;
        // The values entry can stand only on rows or columns, so its menu comes down to the other
        // one of the two.
        if (values_entry && std::string_view(target) != "rows" && std::string_view(target) != "columns") continue;
        items.push_back({label, "pivot.moveField", {{"field", field}, {"from", area}, {"to", target}}});
    }
    if (values_entry) return items;
    // An item with an empty label, which the pane draws as a separator.
    items.push_back({});
    // Covers commands that take the field and one further parameter.
    const auto add = [&](const char* label, const char* command, const char* key, const char* value) {
        items.push_back({label, command, {{"field", field}, {key, value}}});
    };
    if (area != "values") {
        add("Sort A to Z", "pivot.sort", "order", "asc");
        add("Sort Z to A", "pivot.sort", "order", "desc");
        add("Group by Years", "pivot.group", "by", "years");
        add("Group by Quarters", "pivot.group", "by", "quarters");
        add("Group by Months", "pivot.group", "by", "months");
        add("Ungroup", "pivot.group", "by", "none");
    } else {
        add("Summarize by Sum", "pivot.valueSettings", "func", "sum");
        add("Summarize by Count", "pivot.valueSettings", "func", "count");
        add("Summarize by Average", "pivot.valueSettings", "func", "average");
        add("Summarize by Max", "pivot.valueSettings", "func", "max");
        add("Summarize by Min", "pivot.valueSettings", "func", "min");
        add("Show as No Calculation", "pivot.valueSettings", "showAs", "normal");
        add("Show as % of Grand Total", "pivot.valueSettings", "showAs", "percentOfGrandTotal");
        add("Show as Running Total", "pivot.valueSettings", "showAs", "runningTotal");
        add("Show as Rank", "pivot.valueSettings", "showAs", "rank");
    }
    items.push_back({});
    // The area is sent along so that the removal names the placement this menu was opened from.
    items.push_back({"Remove Field", "pivot.removeField", {{"field", field}, {"area", area}}});
    return items;
}

}  // namespace orlith_ui::pivot_pane
