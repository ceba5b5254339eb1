/*
 * Inserts, deletes, hides, unhides, colours and activates worksheets on behalf of commands. Each
 * edit first resolves its target and checks structure protection, then changes the workbook inside
 * a commit or edit_txn callback, while activate switches the sheet directly on the document. The
 * per-sheet selections in DocState's sels are indexed by sheet position, so commands that move or
 * switch sheets bring that list into line after the edit has succeeded. For this they copy the
 * current selection and active index before the edit starts, because the callback may replace
 * both.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "orlith_model/scan/formula.h"
#include "orlith_model/scan/formula_rewrite.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::sheet {
namespace {

namespace adjust = orlith_formula::adjust;
namespace ast = orlith_formula::ast;
using nlohmann::json;
using orlith_model::sheet::Sheet;
using orlith_model::sheet::Visibility;
using orlith_model::workbook::Workbook;

// Insert adds a visible choice, but delete and hide call this first and refuse below two, so that
// one visible sheet remains.
std::size_t visible_count(const Workbook& wb) {
    return static_cast<std::size_t>(std::count_if(wb.sheets.begin(), wb.sheets.end(), [](const auto& sheet) {
        return sheet->visibility == Visibility::Visible;
    }));
}

// After a change made `now` active in place of `left`: the selection left is
// kept for its sheet and the one stored for the new sheet (A1 when none) shown.
void switch_selections(DocState& doc, std::size_t left, selection::Selection kept, std::size_t now) {
    // With no change of active sheet the live selection is already the right one; going on would
    // replace it with the older stored copy.
    if (left == now) return;
    keep_selection(doc, left, std::move(kept));
    // The stored list may be shorter than the sheet list, so it is grown before sels[now] is read;
    // new entries are default selections.
    if (doc.sels.size() <= now) doc.sels.resize(now + 1);
    doc.sel = doc.sels[now];
}

// Every formula of the remaining sheets rebuilt without the deleted sheet; a
// name's text is reprinted only when its tree changed.
void forget_sheet(Workbook& wb, std::string_view deleted, std::span<const std::string_view> before) {
    // The same mapping serves cells, names and feature texts. It needs the deleted sheet's name
    // and the sheet order from before the deletion, since the workbook no longer holds either.
    const auto drop = [&](ast::Expr tree, std::string_view) { return adjust::delete_sheet(std::move(tree), deleted, before); };
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const auto list = orlith_model::scan::formula_cells(wb.sheets[i]->cells);
        if (list.empty()) continue;
        // The rewrite runs on a copy of the cell store, which then replaces the sheet's own.
        // Sheets without formulas have been skipped by now, so sheet_mut is not called for them.
        orlith_model::store::CellStore cells = wb.sheets[i]->cells;
        orlith_model::scan::rewrite_formulas(
            cells, list,
            {.tree = [&](ast::Expr tree, orlith_core::addr::CellRef, bool&) { return drop(std::move(tree), {}); },
             .array = {},
             .when = orlith_model::scan::InstallWhen::Always});
        wb.sheet_mut(i)->cells = std::move(cells);
    }
    for (auto& name : wb.names) {
        // A name whose text does not parse keeps that text unchanged. For the others a clone is
        // mapped, leaving the parsed tree intact for the comparison that decides on reprinting.
        auto parsed = orlith_formula::parser::parse_syntax(name.formula);
        if (!parsed) continue;
        ast::Expr mapped = drop(parsed->clone(), {});
        if (!(mapped == *parsed)) name.formula = orlith_formula::printer::print(mapped);
    }
    rewrite_feature_texts(wb, drop, FeatureTexts{.reprint_series = false, .sources_and_sizes = true});
}

}  // namespace

// The name is checked before the commit, so a rejected one changes nothing. The new sheet becomes
// active with a default selection, and the reply carries its position and name.
CommandResult insert_sheet(Session& session, const json& params) {
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    if (wb.protected_structure) return user_message(STRUCTURE_PROTECTED);
    const auto given = str_param(params, "name");
    const std::string name = given ? std::string(*given) : wb.next_sheet_name();
    if (auto checked = wb.check_sheet_name(name); !checked) return user_message(checked.error());
    // Without `before` the sheet goes right after the active one, and larger positions are cut to
    // the end. With 3 sheets and the last active (index 2), the default is 3, an append; `before`
    // 9 also gives 3.
    const std::size_t p = std::min<std::size_t>(u32_param(params, "before").value_or(wb.active_sheet + 1), wb.sheets.size());
    const std::size_t left = wb.active_sheet;
    selection::Selection kept = (*doc)->sel;
    auto done = commit(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        insert_sheet_at(ctx.wb, p, Sheet::make(name));
        ctx.wb.active_sheet = p;
        ctx.sel = selection::Selection{};
        ctx.recalc_all = true;
        return {};
    });
    if (!done) return done.error();
    DocState& state = *session.active_doc();
    // The sheet left keeps its selection; it stands one place further right when p ≤ left.
    keep_selection(state, left, std::move(kept));
    // The slot for the new sheet is inserted only after the old selection is stored, because
    // `left` is a position from before the insertion. With left 2 and p 1, the selection is stored
    // at 2 and then moves to 3.
    const std::array<std::size_t, 1> at{p};
    insert_sheet_selections(state, at);
    return json{{"index", p}, {"name", name}};
}

// Removes the sheet, the names scoped to it and the references to it, then closes the gap in
// everything indexed by sheet position: name scopes, the active index and the stored selections.
CommandResult delete_sheet(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const std::size_t i = *index;
    const Workbook& wb = *session.active_doc()->wb;
    if (wb.protected_structure) return user_message(STRUCTURE_PROTECTED);
    if (visible_count(wb) < 2) return user_message(LAST_VISIBLE_SHEET);
    // The names are copied because the sheet object is erased during the commit. `before` holds
    // views into these strings, so the vector must stay unchanged until the rewrite is over.
    std::vector<std::string> names;
    for (const auto& sheet : wb.sheets) names.push_back(sheet->name);
    const std::vector<std::string_view> before(names.begin(), names.end());
    auto done = commit(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        Workbook& book = ctx.wb;
        if (i >= book.sheets.size()) return user_message("no such sheet");
        book.sheets.erase(book.sheets.begin() + static_cast<std::ptrdiff_t>(i));
        // Names scoped to the deleted sheet go first. Were the scopes above i lowered earlier,
        // names of the next sheet would also carry i and be erased with them. Names without a
        // scope match neither step.
        std::erase_if(book.names, [&](const auto& name) { return name.scope == i; });
        for (auto& name : book.names)
            if (name.scope && *name.scope > i) --*name.scope;
        forget_sheet(book, names[i], before);
        const std::size_t a = book.active_sheet;
        const std::size_t n = book.sheets.size();
        // An active sheet to the right of the deleted one moves down a place: with 4 sheets,
        // active 3 and i 1, the result is min(2, 2) = 2. If the active sheet itself goes, its
        // index stays and now means the next sheet, unless it was the last, when the one before
        // takes over.
        if (a >= n || a > i) book.active_sheet = std::min(n == 0 ? 0 : n - 1, a == 0 ? 0 : a - 1);
        ctx.sel = selection::Selection{};
        ctx.recalc_all = true;
        return {};
    });
    if (!done) return done.error();
    DocState& state = *session.active_doc();
    // The stored selections may not reach as far as i; then there is no entry to remove and
    // nothing after it to shift.
    if (i < state.sels.size()) state.sels.erase(state.sels.begin() + static_cast<std::ptrdiff_t>(i));
    return json();
}

CommandResult hide_sheet(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    DocState& doc = *session.active_doc();
    if (doc.wb->protected_structure) return user_message(STRUCTURE_PROTECTED);
    if (visible_count(*doc.wb) < 2) return user_message(LAST_VISIBLE_SHEET);
    const std::size_t left = doc.wb->active_sheet;
    selection::Selection kept = doc.sel;
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        (*sheet)->visibility = Visibility::Hidden;
        // The target is already marked hidden here, so the search for the first visible sheet
        // cannot pick it again. Hiding a sheet that is not active leaves the active index alone,
        // and switch_selections then returns at once.
        if (ctx.wb.active_sheet == *index) {
            const auto& sheets = ctx.wb.sheets;
            const auto first = std::find_if(sheets.begin(), sheets.end(),
                                            [](const auto& s) { return s->visibility == Visibility::Visible; });
            ctx.wb.active_sheet = first == sheets.end() ? 0 : static_cast<std::size_t>(first - sheets.begin());
        }
        return {};
    });
    if (!done) return done.error();
    DocState& state = *session.active_doc();
    switch_selections(state, left, std::move(kept), state.wb->active_sheet);
    return json();
}

CommandResult unhide_sheet(Session& session, const json& params) {
    // Without a `sheet` parameter nothing in the workbook changes: the names of the sheets that
    // are not visible go into a dialog request for the user to choose from. With one, that sheet
    // is shown and made active.
    if (!params.is_object() || !params.contains("sheet")) {
        auto doc = session.doc_mut();
        if (!doc) return doc.error();
        json hidden = json::array();
        for (const auto& sheet : (*doc)->wb->sheets)
            if (sheet->visibility != Visibility::Visible) hidden.push_back(sheet->name);
        if (hidden.empty()) return user_message("No sheets are hidden.");
        session.requests.emplace_back(UiRequest::OpenDialog{"unhideSheet", json{{"sheets", std::move(hidden)}}});
        return json();
    }
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    DocState& doc = *session.active_doc();
    if (doc.wb->protected_structure) return user_message(STRUCTURE_PROTECTED);
    // Index and selection are copied before the transaction makes the target active; afterwards
    // the active index would no longer tell which sheet the selection belongs to.
    const std::size_t left = doc.wb->active_sheet;
    selection::Selection kept = doc.sel;
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        (*sheet)->visibility = Visibility::Visible;
        ctx.wb.active_sheet = *index;
        return {};
    });
    if (!done) return done.error();
    DocState& state = *session.active_doc();
    switch_selections(state, left, std::move(kept), *index);
    return json();
}

CommandResult tab_color(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    if (session.active_doc()->wb->protected_structure) return user_message(STRUCTURE_PROTECTED);
    // A missing colour, or one that color_param gives no value for, ends as an empty optional,
    // which removes the tab's colour.
    const json* given = params.is_object() && params.contains("color") ? &params["color"] : nullptr;
    auto color = given ? format::color_param(*given) : std::nullopt;
    // A tab colour is never automatic.
    if (color && color->kind() == orlith_model::style::Color::Kind::Auto) color.reset();
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        (*sheet)->tab_color = color;
        return {};
    });
    if (!done) return done.error();
    return json();
}

// Changes the active sheet without a transaction. The reply's name is null if the workbook gives
// no sheet at the active index.
CommandResult activate(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    DocState& doc = *session.active_doc();
    doc.wb_switch_sheet(*index);
    const Sheet* now = doc.wb->sheet(doc.wb->active_sheet);
    return json{{"sheet", *index}, {"name", now ? json(now->name) : json()}};
}

}  // namespace orlith_engine::cmd::sheet
