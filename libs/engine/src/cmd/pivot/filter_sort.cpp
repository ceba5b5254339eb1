/*
 * Sets the item filter or the sort order of one field in an existing pivot table. Both commands
 * check their own parameters, then locate the table with find_pivot and hand a callback to update.
 * That callback edits a working copy of the definition, which update stores before rewriting the
 * report. An error from the callback therefore leaves the stored definition as it was.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/json_text.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::utf8::ascii_lowercase;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotSort;

constexpr std::string_view FILTER = "pivot.filter";
constexpr std::string_view SORT = "pivot.sort";

// The words are in lower case because sort_field lowercases its input and then compares exactly.
constexpr std::pair<std::string_view, PivotSort> ORDERS[] = {
    {"asc", PivotSort::Asc},   {"ascending", PivotSort::Asc},   {"a-z", PivotSort::Asc},
    {"desc", PivotSort::Desc}, {"descending", PivotSort::Desc}, {"z-a", PivotSort::Desc},
    {"none", PivotSort::None}, {"manual", PivotSort::None},     {"source", PivotSort::None},
};

using Labels = std::optional<std::vector<std::string>>;

// A JSON null selects the item labelled "(blank)". Strings are used as they are, and other values
// by their JSON text.
std::string label_of(const nlohmann::json& item) {
    if (item.is_null()) return "(blank)";
    if (item.is_string()) return item.get<std::string>();
    return json_text(item);
}

}  // namespace

// There are three outcomes: an error, an empty optional for a missing or null value, which asks
// for the filter to be cleared, or a list of labels. A single string is treated as a list of one.
orlith_core::Result<std::optional<std::vector<std::string>>, EngineError> selected_labels(
    const nlohmann::json* given) {
    if (!given || given->is_null()) return Labels{};
    if (given->is_string()) return Labels{std::vector<std::string>{given->get<std::string>()}};
    if (!given->is_array()) return bad(FILTER, "`selected` is a list of item labels or null");
    if (given->size() > MAX_FILTER_LABELS) return bad(FILTER, "too many items");
    // An empty list is refused instead of being read as "no filter"; only null or a missing value
    // clears the selection.
    if (given->empty()) return other("You must select at least one item.");
    std::vector<std::string> labels;
    labels.reserve(given->size());
    for (const auto& item : *given) labels.push_back(label_of(item));
    return Labels{std::move(labels)};
}

Reply filter_field(Session& session, const nlohmann::json& params) {
    auto field = field_param(FILTER, params);
    if (!field) return field.error();
    auto labels = selected_labels(param_value(params, "selected"));
    if (!labels) return labels.error();
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source& source) -> Reply {
                      // The filter is looked up, stored and reported under this key, not under the
                      // spelling the caller used.
                      auto key = canonical(FILTER, source, *field);
                      if (!key) return key.error();
                      const auto entry = std::find_if(def.filters.begin(), def.filters.end(), [&](const auto& f) {
                          return eq_ignore_ascii_case(f.source_col, *key);
                      });
                      // New labels replace the old selection. When clearing, the whole entry goes
                      // if in_axes finds the field there; otherwise the entry stays with no
                      // selection, so the field keeps its place among the filters.
                      if (entry != def.filters.end()) {
                          if (*labels) {
                              // The labels are moved out, which is fine for a single run; update
                              // calls the change once.
                              entry->selected = std::move(*labels);
                          } else if (in_axes(def, *key)) {
                              def.filters.erase(entry);
                          } else {
                              entry->selected.reset();
                          }
                      } else if (*labels) {
                          // A field without a filter entry gets one only when labels were given.
                          // Clearing such a field leaves the definition unchanged, though update
                          // still rewrites the report.
                          def.filters.push_back(PivotFilter{*key, std::move(*labels)});
                      }
                      return nlohmann::json{{"field", *key}};
                  });
}

// A missing `order` means ascending. Case does not matter: "Z-A" is lowercased to "z-a" and gives
// PivotSort::Desc.
Reply sort_field(Session& session, const nlohmann::json& params) {
    auto field = field_param(SORT, params);
    if (!field) return field.error();
    const std::string order = ascii_lowercase(str_param(params, "order").value_or("asc"));
    const auto word = std::find_if(std::begin(ORDERS), std::end(ORDERS),
                                   [&](const auto& entry) { return entry.first == order; });
    if (word == std::end(ORDERS)) return bad(SORT, "unknown order `" + order + "` (asc|desc|none)");
    const PivotSort sort = word->second;
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source&) -> Reply {
                      // The sort lives on the axis entry, so a field that axis_field cannot find
                      // is an error here.
                      auto target = axis_field(SORT, def, *field);
                      if (!target) return target.error();
                      (*target)->sort = sort;
                      (*target)->item_order.clear();  // a chosen order replaces the one read
                      return nlohmann::json::object();
                  });
}

}  // namespace orlith_engine::cmd::pivot
