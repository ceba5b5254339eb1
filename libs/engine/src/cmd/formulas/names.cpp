/*
 * Defines, edits, deletes and lists the workbook's defined names. An entry is identified by its
 * text, ignoring ASCII case, together with its scope, where an absent scope means the workbook.
 * Formulas are stored without the equals sign and with relative references counted from A1, and
 * the listing evaluates them from that same cell. Defining a name makes its checks against the
 * current workbook first and changes the list only inside an edit transaction, where an edit of an
 * old name also updates the formulas that use it.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "cmd/formulas/name_list.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_formula/adjust.h"
#include "orlith_formula/input.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

namespace orlith_engine::cmd::formulas {
namespace {

using nlohmann::json;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

constexpr std::string_view DEFINE_ID = "formulas.defineName";
constexpr std::string_view DELETE_ID = "formulas.deleteName";
// Read as a "scope" parameter and written back by name_manager, so a scope taken from the list can
// be passed to the other commands.
constexpr std::string_view WORKBOOK_SCOPE = "Workbook";

EngineError message(std::string text) { return EngineError(EngineError::Message{std::move(text)}); }

// A scope text: exactly "Workbook" is the workbook (absent), any other text the sheet of that name.
orlith_core::Result<std::optional<std::size_t>, EngineError> scope_named(const Workbook& wb, std::string_view text,
                                                                        std::string_view command) {
    // Tested before the sheet lookup and with exact case, so "workbook" in lower case is looked up
    // as a sheet. The result has two layers: an error means no such sheet, while success with an
    // absent value means the workbook.
    if (text == WORKBOOK_SCOPE) return std::optional<std::size_t>();
    const auto index = wb.sheet_index(text);
    if (!index) return bad(command, "no such sheet");
    return std::optional<std::size_t>(*index);
}

// The formula a name stores for "refersTo": relative references are kept
// relative to A1, so they are moved back from the active cell.
std::string stored_formula(std::string_view refers_to, orlith_core::addr::CellRef active) {
    // With C5 active, "=D6" is stored as B2: row 5 less 4 and column 3 less 2, counted from zero,
    // give row 1 and column 1.
    refers_to = orlith_formula::input::without_equals(refers_to);
    auto parsed = orlith_formula::parser::parse_syntax(refers_to);
    // Text that does not parse is returned as it is, so that define_name's own parse check reports
    // it. Text without relative references also skips the printer and keeps the spelling the user
    // gave.
    if (!parsed || !orlith_formula::adjust::has_relative_refs(*parsed)) return std::string(refers_to);
    // The casts come before the minus signs so that the negation works on signed numbers. A
    // reference above or left of the active cell would get a negative position, hence the wrapping
    // form of the shift.
    const auto shifted = orlith_formula::adjust::shift_relative_wrapping(
        std::move(parsed).value(), -static_cast<std::int32_t>(active.row), -static_cast<std::int32_t>(active.col));
    return orlith_formula::printer::print(shifted);
}

// The active sheet and the last selected range, absolute.
std::string selection_formula(const Workbook& wb, const selection::Selection& sel) {
    const auto* sheet = wb.sheet(wb.active_sheet_index().value_or(0));
    std::string out = orlith_formula::printer::quote_sheet(sheet != nullptr ? sheet->name : "") + "!";
    // With no selected range the active cell stands in as a range of one cell.
    const orlith_core::addr::RangeRef last =
        sel.ranges.empty() ? orlith_core::addr::RangeRef{sel.active, sel.active} : sel.ranges.back();
    out += absolute_cell(last.start);
    // A single cell is written once, as in Sheet1!$B$2, and a larger range as Sheet1!$B$2:$C$4.
    // Being absolute, the text needs no shift by stored_formula.
    if (last.end != last.start) out += ":" + absolute_cell(last.end);
    return out;
}

// Finding nothing to remove is not an error, which lets define_name call this for a name that is
// new.
void remove_names(Workbook& wb, std::string_view text, std::optional<std::size_t> scope) {
    std::erase_if(wb.names, [&](const DefinedName& name) { return same_name(name, text, scope); });
}

// Uses the same test as remove_names, so what is found here is exactly what that would remove.
bool has_name(const Workbook& wb, std::string_view text, std::optional<std::size_t> scope) {
    return std::any_of(wb.names.begin(), wb.names.end(),
                       [&](const DefinedName& name) { return same_name(name, text, scope); });
}

// The entry an edit replaces, known to exist before the transaction starts. Its presence in
// define_name is what tells an edit from a plain definition.
struct Edited {
    std::string name;
    std::optional<std::size_t> scope;
};

}  // namespace

CommandResult define_name(Session& session, const json& params) {
    const auto text = str_param(params, "name");
    // Without a name this only asks for the dialog and returns null; no transaction is opened. The
    // dialog request does not depend on an open document being found.
    if (!text) {
        session.requests.emplace_back(UiRequest::OpenDialog{"defineName", json::object()});
        return json();
    }
    const std::string name(*text);
    if (!valid_name(name)) return message("The name that you entered is not valid.");
    auto doc = session.doc();
    if (!doc) return doc.error();
    // Used for the checks only. Changes below go to the transaction's own ctx.wb.
    const Workbook& wb = *(*doc)->wb;
    std::optional<std::size_t> scope;
    if (const auto scope_text = str_param(params, "scope")) {
        auto found = scope_named(wb, *scope_text, DEFINE_ID);
        if (!found) return found.error();
        scope = *found;
    }
    const auto refers_to = str_param(params, "refersTo");
    // Both ways give text without an equals sign. Only the user's text is shifted, because the
    // selection is written with absolute references.
    const std::string formula =
        refers_to ? stored_formula(*refers_to, (*doc)->sel.active) : selection_formula(wb, (*doc)->sel);
    // Checks the text that will be stored, so it covers typed formulas and selection texts alike.
    if (!orlith_formula::parser::parse_syntax(formula)) return message("There's a problem with this formula.");
    const std::string comment(str_param(params, "comment").value_or(""));
    std::optional<Edited> edited;
    // Without "oldName" an existing entry with the same name and scope is replaced without
    // complaint. With it, the command is an edit, and landing on another entry is refused.
    if (const auto old_name = str_param(params, "oldName")) {
        std::optional<std::size_t> old_scope;
        if (const auto old_scope_text = str_param(params, "oldScope")) {
            auto found = scope_named(wb, *old_scope_text, DEFINE_ID);
            if (!found) return found.error();
            old_scope = *found;
        }
        if (!has_name(wb, *old_name, old_scope)) return bad(DEFINE_ID, "no such name to edit");
        // Changing Rate to RATE in the same scope is the same entry, so it must not be taken for a
        // clash with itself.
        const bool same = old_scope == scope && orlith_core::utf8::eq_ignore_ascii_case(*old_name, name);
        if (!same && has_name(wb, name, scope))
            return message("The name entered already exists. Enter a unique name.");
        edited = Edited{std::string(*old_name), old_scope};
    }
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        // A formula on any sheet may use the name, directly or through another name, so no smaller
        // set of cells is worked out here.
        ctx.recalc_all = true;
        if (edited) {
            // The old entry goes before formulas are rewritten and the new one is added after, so
            // neither entry's formula is touched by the rename. The new formula is stored just as
            // it was checked above.
            remove_names(ctx.wb, edited->name, edited->scope);
            // Names match without regard to ASCII case, so a change of case leaves existing
            // formulas valid. A change of scope alone does not rewrite them either.
            if (!orlith_core::utf8::eq_ignore_ascii_case(edited->name, name))
                rename_name_in_formulas(ctx.wb, edited->name, edited->scope, name);
        }
        // This is what replaces an existing entry when no "oldName" was given. In an edit it finds
        // nothing more, as the old entry is gone and a clash was refused earlier.
        remove_names(ctx.wb, name, scope);
        ctx.wb.names.push_back(DefinedName{.name = name, .scope = scope, .formula = formula, .comment = comment});
        return {};
    });
    if (!done) return done.error();
    return json{{"name", name}, {"refersTo", "=" + formula}};
}

// Removes the matching entries but does not rewrite the formulas that use the name; they are
// recalculated against the shortened list.
CommandResult delete_name(Session& session, const json& params) {
    const auto text = str_param(params, "name");
    if (!text) return bad(DELETE_ID, "missing `name`");
    auto doc = session.doc();
    if (!doc) return doc.error();
    // Absent: every scope.
    std::optional<std::optional<std::size_t>> only;
    if (const auto scope_text = str_param(params, "scope")) {
        auto found = scope_named(*(*doc)->wb, *scope_text, DELETE_ID);
        if (!found) return found.error();
        // The outer value is set even when the inner one is absent. "Workbook" therefore removes
        // only the workbook's entry, while leaving out "scope" removes the name from the workbook
        // and from each sheet that has it.
        only = *found;
    }
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        ctx.recalc_all = true;
        const auto removed = std::erase_if(ctx.wb.names, [&](const DefinedName& name) {
            return only ? same_name(name, *text, *only) : orlith_core::utf8::eq_ignore_ascii_case(name.name, *text);
        });
        // Whether the name exists is learned from the erase itself. A count of zero means the list
        // is unchanged, and the error goes out through the transaction.
        if (removed == 0) return bad(DELETE_ID, "no such name");
        return {};
    });
    if (!done) return done.error();
    return json();
}

CommandResult name_manager(Session& session, const json&) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    // Workbook names have no sheet of their own, so the active one serves as the place to evaluate
    // them, or the first sheet if none is active.
    const std::size_t active = wb.active_sheet_index().value_or(0);
    json list = json::array();
    for (const DefinedName& name : wb.names) {
        if (name.hidden) continue;
        // Null for a workbook name and also when the scope index finds no sheet. Both are then
        // evaluated on the active sheet and listed under "Workbook".
        const auto* own = name.scope ? wb.sheet(*name.scope) : nullptr;
        const std::size_t sheet = own != nullptr ? *name.scope : active;
        // Row 0 and column 0 are A1, the cell from which stored relative references are counted.
        // Another position would shift what they point at.
        const auto value =
            orlith_calc::recalc::evaluate(wb, static_cast<std::uint32_t>(sheet), 0, 0, name.formula);
        list.push_back({{"comment", name.comment},
                        {"name", name.name},
                        {"refersTo", "=" + name.formula},
                        {"scope", own != nullptr ? own->name : std::string(WORKBOOK_SCOPE)},
                        {"value", inspect::value_json(value)}});
    }
    return list;
}

}  // namespace orlith_engine::cmd::formulas
