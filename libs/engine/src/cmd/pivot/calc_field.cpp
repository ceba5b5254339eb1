/*
 * Creates, changes or deletes a calculated field of a PivotTable, or asks the UI for a dialog when
 * no name is given. The parameters are read into a Request, and update then runs change on the
 * definition. There the field is deleted, or its formula is stored and then checked against the
 * whole definition. A new field is also added to the Values area unless the request declines, and
 * the reply lists the calculated fields as they now stand.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/pivot/calc.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_engine::pivot_calc::CalcSet;
using orlith_engine::pivot_calc::MAX_CALC_FIELDS;
using orlith_model::features::PivotCalcField;
using orlith_model::features::PivotValue;

constexpr std::string_view CALC_FIELD_COMMAND = "pivot.calculatedField";
constexpr std::size_t MAX_NAME_CHARS = 255;

// What the command changes, read before the pivot table is looked up.
struct Request {
    // Trimmed, and matched to existing fields without regard to ASCII case.
    std::string name;
    bool remove = false;
    std::string formula;
    // Counts for a new field alone; changing a formula never adds a value field.
    bool values = true;
};

bool flag(const nlohmann::json& params, std::string_view key, bool fallback) {
    return bool_param(params, key).value_or(fallback);
}

// "=" goes in front unless the trimmed text already begins with it.
std::string stored_formula(std::string_view text) {
    // " A*2 " is stored as "=A*2" and " =A*2" also as "=A*2". Empty text becomes a lone "=", which
    // is left for the check to judge.
    const std::string_view trimmed = orlith_core::utf8::trim(text);
    if (trimmed.starts_with('=')) return std::string(trimmed);
    return "=" + std::string(trimmed);
}

std::optional<std::size_t> calc_index(const PivotTable& def, std::string_view name) {
    const auto& fields = def.calculated_fields;
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&](const PivotCalcField& f) { return eq_ignore_ascii_case(f.name, name); });
    if (it == fields.end()) return std::nullopt;
    return static_cast<std::size_t>(it - fields.begin());
}

// Compares source columns, not captions, so a value field with its own caption still counts.
bool shown_in_values(const PivotTable& def, std::string_view name) {
    return std::any_of(def.values.begin(), def.values.end(),
                       [&](const PivotValue& v) { return eq_ignore_ascii_case(v.source_col, name); });
}

// Value fields built on the calculated field go too, as they would have nothing left to draw on.
// The name is copied first because the erase destroys the string it comes from.
Reply remove(PivotTable& def, std::size_t at) {
    const std::string name = def.calculated_fields[at].name;
    def.calculated_fields.erase(def.calculated_fields.begin() + static_cast<std::ptrdiff_t>(at));
    std::erase_if(def.values, [&](const PivotValue& v) { return eq_ignore_ascii_case(v.source_col, name); });
    return nlohmann::json{{"deleted", true}, {"name", name}};
}

// Only the changed field's formula is checked; the others may stay broken.
orlith_core::Result<void, EngineError> check(const PivotTable& def, const pv::Source& source,
                                             const std::string& name) {
    // Built from the whole definition, since one calculated field's formula can lead to another's.
    // The new formula must therefore already be in `def`.
    const CalcSet set = CalcSet::make(def, source.names);
    const auto index = set.index(name);
    if (!index) return other("There's no such calculated field.");
    const auto& compiled = set.compiled()[*index];
    if (!compiled) return bad(CALC_FIELD_COMMAND, compiled.error());
    // Comes after the compile test, so a formula that doesn't compile reports its own error. Two
    // fields A "=B" and B "=A" would be caught here.
    if (set.is_cyclic(*index)) return bad(CALC_FIELD_COMMAND, "`" + name + "` refers to itself through its formula");
    return {};
}

Reply change(PivotTable& def, const pv::Source& source, const Request& r) {
    const auto found = calc_index(def, r.name);
    if (r.remove) {
        if (!found) return bad(CALC_FIELD_COMMAND, "no calculated field `" + r.name + "`");
        return remove(def, *found);
    }
    // A calculated field may not share a source column's name, because lookups such as
    // is_calculated let the column win.
    const bool clash = std::any_of(source.names.begin(), source.names.end(),
                                   [&](const std::string& n) { return eq_ignore_ascii_case(n, r.name); });
    if (clash) return other("PivotTable field name already exists.");
    std::string name = r.name;
    if (found) {
        def.calculated_fields[*found].formula = r.formula;
        // An existing field keeps its stored spelling: a request for "profit" changes "Profit" and
        // replies with "Profit".
        name = def.calculated_fields[*found].name;
    } else {
        // The limit applies to new fields only, so formulas can still be changed when the list is
        // full.
        if (def.calculated_fields.size() >= MAX_CALC_FIELDS) {
            return other(fmt::format("A PivotTable can have at most {} calculated fields.", MAX_CALC_FIELDS));
        }
        def.calculated_fields.push_back(PivotCalcField{name, r.formula});
    }
    if (auto checked = check(def, source, name); !checked) return checked.error();
    if (!found && r.values && !shown_in_values(def, name)) {
        // With no function, caption or position, the field is summed, named automatically and
        // placed last. This can still fail when the Values area is full.
        auto added = add_to_area(CALC_FIELD_COMMAND, def, source, name, "values", std::nullopt, std::nullopt,
                                 std::nullopt);
        if (!added) return added.error();
    }
    nlohmann::json all = nlohmann::json::array();
    for (const auto& f : def.calculated_fields) all.push_back({{"formula", f.formula}, {"name", f.name}});
    return nlohmann::json{{"calculatedFields", std::move(all)}, {"formula", r.formula}, {"name", name}};
}

// "Field1", "Field2", … the first that no calculated field is named.
std::string proposed_name(const PivotTable& def) {
    // The loop ends because the list is finite: with n fields, one of the first n + 1 names is
    // free. If Field1 and Field3 exist, the result is Field2.
    for (std::size_t n = 1;; ++n) {
        std::string name = fmt::format("Field{}", n);
        if (!calc_index(def, name)) return name;
    }
}

// Leaves the definition alone: it queues a UI request with starting values and replies with JSON
// null.
Reply request_dialog(Session& session, const nlohmann::json& params) {
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto* sheet = (*doc)->wb->sheet(found->sheet);
    if (!sheet || found->index >= sheet->pivots.size()) return other("There's no such PivotTable.");
    const PivotTable& def = sheet->pivots[found->index];
    session.requests.push_back(UiRequest::OpenDialog{
        "pivotCalculatedField", {{"formula", "= 0"}, {"name", proposed_name(def)}, {"pivot", def.name}}});
    return nlohmann::json();
}

}  // namespace

Reply calculated_field(Session& session, const nlohmann::json& params) {
    const auto given = str_param(params, "name");
    if (!given) return request_dialog(session, params);
    Request r;
    r.name = std::string(orlith_core::utf8::trim(*given));
    // Counts characters, not bytes, so accented letters don't use up the limit faster. A name of
    // blanks has been trimmed to zero and is refused.
    const std::size_t chars = orlith_core::utf8::count_chars(r.name);
    if (chars < 1 || chars > MAX_NAME_CHARS) return bad(CALC_FIELD_COMMAND, "`name` must be 1 to 255 characters");
    r.remove = flag(params, "delete", false);
    const auto formula = str_param(params, "formula");
    if (formula) r.formula = stored_formula(*formula);
    r.values = flag(params, "values", true);
    // Deleting needs no formula, and one that is given has no effect.
    if (!r.remove && !formula) return bad(CALC_FIELD_COMMAND, "missing `formula`");
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source& source) { return change(def, source, r); });
}

}  // namespace orlith_engine::cmd::pivot
