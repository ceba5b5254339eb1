/*
 * Groups a date field by period, and folds or unfolds items of a field. Both commands find the
 * pivot table and let update run the edit on a working copy. The two are linked through the
 * field's collapsed_items: folding stores item labels there, and regrouping empties the list,
 * because the labels depend on the grouping.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/pivot/items.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::utf8::eq_ignore_ascii_case;

constexpr std::string_view GROUP = "pivot.group";
constexpr std::string_view COLLAPSE = "pivot.collapse";
// The most labels one command stores, given or gathered.
constexpr std::size_t MAX_LABELS = 100'000;

// Sets the grouping on the row or column entry and drops its collapsed labels, since those were
// made under the earlier grouping and may name items that are gone.
Reply regroup(PivotTable& def, const pv::Source& source, std::string_view name, PivotDateGroup group) {
    // Removing a grouping skips the numeric test, so `none` works on a text column as well.
    if (group != PivotDateGroup::None) {
        const auto column = source.col(name);
        if (!column) return bad(GROUP, "no field `" + std::string(name) + "` in the source data");
        if (!source.numeric[*column]) return other("Cannot group that selection.");
    }
    auto field = axis_field(GROUP, def, name);
    if (!field) return field.error();
    (*field)->date_group = group;
    (*field)->collapsed_items.clear();
    return nlohmann::json::object();
}

// The texts among the first MAX_LABELS elements of an "items" array.
std::optional<std::vector<std::string>> given_labels(const nlohmann::json* items) {
    // No list and an empty list differ: without an array, collapse acts on all items, while an
    // empty array names none and changes nothing.
    if (!items || !items->is_array()) return std::nullopt;
    std::vector<std::string> labels;
    const std::size_t count = std::min(items->size(), MAX_LABELS);
    for (std::size_t i = 0; i < count; ++i) {
        if ((*items)[i].is_string()) labels.push_back((*items)[i].get<std::string>());
    }
    return labels;
}

// Every item label of the column under the grouping its axis field shows.
std::vector<std::string> all_labels(const orlith_model::workbook::Workbook& wb, const PivotTable& def,
                                    const pv::Source& source, std::string_view name) {
    const auto column = source.col(name);
    if (!column) return {};
    PivotDateGroup group = PivotDateGroup::None;
    const auto named = [&](const PivotField& f) { return eq_ignore_ascii_case(f.source_col, name); };
    // Rows are searched before columns. A field on neither axis keeps None here, and collapse then
    // rejects it through axis_field.
    if (auto it = std::find_if(def.rows.begin(), def.rows.end(), named); it != def.rows.end()) {
        group = it->date_group;
    } else if (auto col = std::find_if(def.columns.begin(), def.columns.end(), named); col != def.columns.end()) {
        group = col->date_group;
    }
    // The grouping is passed along because stored labels have to match the items as the report
    // shows them, such as months instead of single dates.
    return pv::distinct_labels(wb, source, *column, group, MAX_LABELS);
}

bool holds(const std::vector<std::string>& list, std::string_view label) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return eq_ignore_ascii_case(s, label); });
}

// Folding adds labels that are not stored yet, and unfolding removes the named ones, both ignoring
// ASCII case. With "East" and "West" stored, folding "east" adds nothing, and unfolding "east"
// leaves "West".
void apply(PivotField& field, const std::vector<std::string>& labels, bool collapse, bool given) {
    auto& stored = field.collapsed_items;
    if (collapse) {
        for (const auto& label : labels) {
            if (!holds(stored, label)) stored.push_back(label);
        }
    } else if (!given) {
        // Unfolding without a list empties everything, including stored labels that no longer
        // occur in the source.
        stored.clear();
    } else {
        std::erase_if(stored, [&](const std::string& s) { return holds(labels, s); });
    }
}

}  // namespace

// A missing `by` means months. The word is checked before the pivot table is looked up, so a bad
// word is reported first.
Reply group(Session& session, const nlohmann::json& params) {
    const auto name = str_param(params, "field");
    if (!name) return bad(GROUP, "missing `field`");
    const std::string_view by = str_param(params, "by").value_or("months");
    const auto grouping = group_param(by);
    if (!grouping) {
        return bad(GROUP, "unknown grouping `" + std::string(by) + "` (years|quarters|months|days|none)");
    }
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    const std::string field(*name);
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source& source) { return regroup(def, source, field, *grouping); });
}

Reply collapse(Session& session, const nlohmann::json& params) {
    const auto name = str_param(params, "field");
    if (!name) return bad(COLLAPSE, "missing `field`");
    // Without `collapse` the command folds; only an explicit false unfolds.
    const bool folding = bool_param(params, "collapse").value_or(true);
    const auto given = given_labels(param_value(params, "items"));
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    const std::string field_name(*name);
    auto doc = session.doc();
    if (!doc) return doc.error();
    // Read only for its date system, which the transaction's copy shares.
    const auto* book = &(*doc)->wb.get();
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source& source) -> Reply {
                      // Labels are gathered inside the callback because the source data is first
                      // available there. Given labels are used as they are, without checking that
                      // the column has them.
                      const auto labels = given ? *given : all_labels(*book, def, source, field_name);
                      auto field = axis_field(COLLAPSE, def, field_name);
                      if (!field) return field.error();
                      apply(**field, labels, folding, given.has_value());
                      // The reply holds the field's whole stored list after the change, not just
                      // the labels of this call.
                      return nlohmann::json{{"collapsed", (*field)->collapsed_items}};
                  });
}

}  // namespace orlith_engine::cmd::pivot
