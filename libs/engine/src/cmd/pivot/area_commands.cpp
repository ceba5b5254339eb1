/*
 * Adds, removes and moves PivotTable fields for three commands. A command reads its field and area
 * parameters first, then finds the PivotTable, then hands update a callback that edits the
 * definition, so a bad field or area returns before any edit. A move inside one area takes the
 * entry out and puts it back, while a move between areas is a removal followed by an add, with
 * copies taken beforehand to restore what the removal discards. "Σ Values" follows its own path
 * because it has no entry in the lists.
 */
#include <optional>
#include <string>
#include <utility>

#include "areas.h"
#include "orlith_engine/cmd/params.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_model::features::PivotFilter;

constexpr std::string_view ADD = "pivot.addField";
constexpr std::string_view REMOVE = "pivot.removeField";
constexpr std::string_view MOVE = "pivot.moveField";

// An empty result is meaningful: the inserting code takes it as "append at the end".
std::optional<std::size_t> position_param(const nlohmann::json& params) {
    if (auto position = u32_param(params, "position")) return *position;
    return std::nullopt;
}

// The position counts in the list after the entry has been taken out. With [A, B, C], moving A to
// position 1 first leaves [B, C] and then gives [B, A, C]. A position past the end, or none, puts
// the entry last.
template <typename List>
void reinsert(List& list, std::size_t from, std::optional<std::size_t> position) {
    auto entry = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    const std::size_t to = std::min(position.value_or(list.size()), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(entry));
}

// A move inside one area: the entry keeps every setting.
Reply move_within(PivotTable& def, const std::string& field, std::string_view area,
                  std::optional<std::size_t> position) {
    if (area == "rows" || area == "columns") {
        const bool rows = area == "rows";
        const auto i = first_named(rows ? def.rows : def.columns, field);
        if (!i) return not_in_area(MOVE, field, area);
        // The entry is taken out while the arguments are evaluated, so the insert clamps the
        // position against the shortened list. Both helpers adjust values_position, which a plain
        // reinsert on this list would leave pointing at the wrong place.
        insert_axis_field(def, rows, take_axis_entry(def, rows, *i), position);
        return nlohmann::json::object();
    }
    if (area == "values") {
        // The field may be given by caption here, which is how two value fields on one source
        // column are told apart.
        const auto i = value_field(def, field);
        if (!i) return not_in_area(MOVE, field, "values");
        reinsert(def.values, *i, position);
        return nlohmann::json::object();
    }
    const auto i = first_named(def.filters, field);
    if (!i) return not_in_area(MOVE, field, "filters");
    reinsert(def.filters, *i, position);
    return nlohmann::json::object();
}

// A move between areas: what a row or column field carries (sort, grouping,
// collapsed items, item selection) travels only between rows, columns and filters.
Reply move_across(PivotTable& def, const pv::Source& source, const std::string& field, std::string_view from,
                  std::string_view to, std::optional<std::size_t> position) {
    // Copies must be made before the removal, which destroys the axis entry and, for rows and
    // columns, erases the column's filters as well.
    std::optional<PivotField> axis_copy;
    if (auto i = first_named(def.rows, field)) {
        axis_copy = def.rows[*i];
    } else if (auto j = first_named(def.columns, field)) {
        axis_copy = def.columns[*j];
    }
    std::optional<PivotFilter> filter_copy;
    if (auto i = first_named(def.filters, field)) filter_copy = def.filters[*i];

    // From here on the name is the source column that the removal returns, not the caller's text.
    // Moving the value captioned "Sum of Sales" to rows has to add "Sales".
    auto removed = remove_from_area(MOVE, def, field, from);
    if (!removed) return removed.error();
    const std::string& name = *removed;
    // No function or caption is passed on, so a field moved into the Values area gets the default
    // function and an automatic name.
    if (auto added = add_to_area(MOVE, def, source, name, to, std::nullopt, std::nullopt, position); !added) {
        return added.error();
    }
    if (to == "rows" || to == "columns") {
        auto& list = to == "rows" ? def.rows : def.columns;
        // After an axis removal add_axis has built a bare entry, and the copy overwrites it to
        // bring the settings back. A field that was just a report filter has no axis copy and
        // contributes its item order instead.
        if (auto i = first_named(list, name); i && axis_copy) list[*i] = std::move(*axis_copy);
        else if (i && filter_copy) take_item_order(list[*i], *filter_copy);
        // A filter with an item selection goes back in beside the axis field, so moving a field
        // from rows to columns, or from filters to rows, keeps its selection. The lookup prevents
        // a second entry when add_axis has left the first in place.
        if (filter_copy && filter_copy->selected && !first_named(def.filters, name)) {
            def.filters.push_back(std::move(*filter_copy));
        }
    } else if (auto i = first_named(def.filters, name); i && to == "filters" && axis_copy) {
        // When the field came from an axis, its entry was gone before add_filter could read the
        // order, so the copy supplies it. An order the filter already has is kept.
        take_item_order(def.filters[*i], *axis_copy);
    }
    return nlohmann::json{{"field", name}, {"to", std::string(to)}};
}

}  // namespace

// The function and caption matter just for the Values area; add_to_area ignores them for the other
// three.
Reply add_field(Session& session, const nlohmann::json& params) {
    auto field = field_param(ADD, params);
    if (!field) return field.error();
    auto area = area_param(ADD, str_param(params, "area"));
    if (!area) return area.error();
    std::optional<PivotFunc> func;
    // An unknown function word is an error, whereas an absent one leaves func empty and lets
    // add_value choose between Sum and Count.
    if (auto text = str_param(params, "func")) {
        func = func_param(text);
        if (!func) return bad(ADD, "unknown function `" + std::string(*text) + "`");
    }
    std::optional<std::string> caption;
    if (auto name = str_param(params, "name")) caption.emplace(*name);
    const auto position = position_param(params);
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source& source) -> Reply {
                      if (auto added = add_to_area(ADD, def, source, *field, *area, func, caption, position);
                          !added) {
                          return added.error();
                      }
                      // Resolved the same way as in add_to_area, so the reply gives the name
                      // stored in the entry rather than the caller's spelling.
                      auto name = canonical_any(ADD, def, source, *field);
                      if (!name) return name.error();
                      return nlohmann::json{{"area", *area}, {"field", std::move(*name)}};
                  });
}

// With an area given, a field that isn't there is an error. Without one, the areas are tried in
// turn and the command fails only if none of them held the field.
Reply remove_field(Session& session, const nlohmann::json& params) {
    auto field = field_param(REMOVE, params);
    if (!field) return field.error();
    std::optional<std::string> area;
    if (auto text = str_param(params, "area")) {
        auto read = area_param(REMOVE, text);
        if (!read) return read.error();
        area = std::move(*read);
    }
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source&) -> Reply {
                      if (area) {
                          auto removed = remove_from_area(REMOVE, def, *field, *area);
                          if (!removed) return removed.error();
                          return nlohmann::json::object();
                      }
                      bool any = false;
                      // Rows and columns come before filters because the filters pass skips a
                      // column that still stands on an axis. The loop goes on after a hit, since a
                      // column can be on an axis and in Values together.
                      for (const char* each : {"rows", "columns", "values", "filters"}) {
                          if (remove_from_area(REMOVE, def, *field, each)) any = true;
                      }
                      if (!any) return bad(REMOVE, "`" + *field + "` isn't in the PivotTable");
                      return nlohmann::json::object();
                  });
}

// Both areas are required, and `from` matters because the same column can stand in Values and on
// an axis at once.
Reply move_field(Session& session, const nlohmann::json& params) {
    auto field = field_param(MOVE, params);
    if (!field) return field.error();
    auto from = area_param(MOVE, str_param(params, "from"));
    if (!from) return from.error();
    auto to = area_param(MOVE, str_param(params, "to"));
    if (!to) return to.error();
    const auto position = position_param(params);
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source& source) -> Reply {
                      // Tested first, since a search of the lists would not find the pseudo-field.
                      if (is_values_field(source, *field)) return move_values_field(MOVE, def, *from, *to, position);
                      if (*from == *to) return move_within(def, *field, *from, position);
                      return move_across(def, source, *field, *from, *to, position);
                  });
}

}  // namespace orlith_engine::cmd::pivot
