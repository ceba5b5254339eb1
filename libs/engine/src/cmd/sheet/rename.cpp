/*
 * Renames a sheet, and moves or copies one to another position. Formulas name a sheet by its text,
 * so a rename rewrites every cell formula, defined name, feature text and pivot chart link that
 * names the old one. A move changes positions instead, so what is keyed by sheet index, the scopes
 * of names and the stored selections, is renumbered. A copy gets a free name, fresh object ids and
 * its own versions of the names scoped to its source. Both commands refuse a workbook with
 * protected structure before they open their transaction, and ask for a full recalculation inside
 * it.
 */
#include <algorithm>
#include <array>
#include <iterator>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/pivot/chart_link.h"
#include "orlith_engine/pivot/refs.h"
#include "orlith_engine/session.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "orlith_model/scan/formula.h"
#include "orlith_model/scan/formula_rewrite.h"
#include "orlith_model/sheet/stacking.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::sheet {
namespace {

namespace adjust = orlith_formula::adjust;
namespace ast = orlith_formula::ast;
using nlohmann::json;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

constexpr std::size_t NAME_LIMIT = 31;

// A name's formula re-pointed from one sheet name to another, reprinted even
// when nothing named the old sheet; a text that does not parse stays.
std::string repointed(const std::string& text, std::string_view from, std::string_view to) {
    auto parsed = orlith_formula::parser::parse_syntax(text);
    if (!parsed) return text;
    return orlith_formula::printer::print(adjust::rename_sheet(std::move(parsed).value(), from, to));
}

// Pivot chart links that name the old sheet name the new one.
void repoint_chart_links(Workbook& wb, std::string_view from, std::string_view to) {
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const auto& charts = wb.sheets[i]->charts;
        for (std::size_t c = 0; c < charts.size(); ++c) {
            if (!charts[c].pivot) continue;
            const auto link = pivot::parse_chart_link(*charts[c].pivot);
            // Links are matched without regard to ASCII case, so a link to "SALES" follows a
            // rename of "Sales".
            if (!link || !orlith_core::utf8::eq_ignore_ascii_case(link->sheet, from)) continue;
            // Only the sheet part is replaced, quoted where needed; the pivot part is carried over
            // as parsed.
            wb.sheet_mut(i)->charts[c].pivot = pivot::quote_sheet(to) + "!" + link->pivot;
        }
    }
}

// Every text of the workbook that names the sheet `from` names `to`; a cell is
// written only when its text changes, so untouched bands stay shared.
void repoint_sheet(Workbook& wb, std::string_view from, std::string_view to) {
    // The host sheet is ignored: only references that spell out the old name change, wherever they
    // stand.
    const auto rename = [&](ast::Expr tree, std::string_view) { return adjust::rename_sheet(std::move(tree), from, to); };
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const auto list = orlith_model::scan::formula_cells(wb.sheets[i]->cells);
        if (list.empty()) continue;
        // The rewrite runs on a copy of the cell store, which is installed only if some formula
        // was written. A sheet that never mentions the old name is thus not opened for writing.
        orlith_model::store::CellStore cells = wb.sheets[i]->cells;
        const auto written = orlith_model::scan::rewrite_formulas(
            cells, list,
            {.tree = [&](ast::Expr tree, orlith_core::addr::CellRef, bool&) { return rename(std::move(tree), {}); },
             .array = {},
             .when = orlith_model::scan::InstallWhen::TextOrArrayChanged});
        if (!written.empty()) wb.sheet_mut(i)->cells = std::move(cells);
    }
    for (DefinedName& name : wb.names) name.formula = repointed(name.formula, from, to);
    // Unlike a structural edit, a rename also reaches the chart sources and bubble sizes.
    rewrite_feature_texts(wb, rename, FeatureTexts{.reprint_series = true, .sources_and_sizes = true});
    repoint_chart_links(wb, from, to);
}

// "Name (n)" for the smallest n from 2 that no sheet has, within 31 characters.
std::string copy_name(const Workbook& wb, std::string_view source) {
    // The loop ends because the workbook has finitely many sheets and each n gives a different
    // suffix.
    for (std::size_t n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        // The source gives way to the suffix: " (2)" takes 4 characters and leaves 27, " (10)"
        // leaves 26. The inner minimum keeps the unsigned subtraction from wrapping.
        const std::size_t room = NAME_LIMIT - std::min(NAME_LIMIT, orlith_core::utf8::count_chars(suffix));
        // Trimming after the cut avoids a double space where the cut falls just behind a word, as
        // the suffix brings its own.
        const std::string_view kept = orlith_core::utf8::trim_end(orlith_core::utf8::first_chars(source, room));
        std::string candidate = std::string(kept) + suffix;
        if (!wb.sheet_index(candidate)) return candidate;
    }
}

// The copy's drawings, slicers and pivot tables take ids no other object has.
void renumber_objects(const Workbook& wb, Sheet& copy) {
    // One counter serves all kinds, starting above both id ranges of the workbook, so a pivot
    // table and a drawing of the copy cannot share an id either.
    std::uint32_t next = std::max(wb.next_pivot_id(), wb.next_object_id());
    // The stacking order is read before the ids change and applied again once all are new.
    const auto order = orlith_model::sheet::stacking_order(copy);
    for (auto& chart : copy.charts) chart.id = next++;
    for (auto& image : copy.images) image.id = next++;
    for (auto& shape : copy.shapes) shape.id = next++;
    for (auto& slicer : copy.slicers) slicer.id = next++;
    for (auto& pivot : copy.pivots) pivot.id = next++;
    orlith_model::sheet::restack(copy, order);
}

// The index of sheet k after the sheet at s is taken out and put back at d, where d counts in the
// finished order. With s = 1 and d = 3, sheet 1 becomes 3, 2 becomes 1, 3 becomes 2, and 0 and 4
// stay. With s = 3 and d = 1, sheet 3 becomes 1, 1 becomes 2 and 2 becomes 3.
std::size_t moved_scope(std::size_t k, std::size_t s, std::size_t d) {
    if (k == s) return d;
    if (s < k && k <= d) return k - 1;
    if (d <= k && k < s) return k + 1;
    return k;
}

// `to` as a non-negative integer, or the refusal.
orlith_core::Result<std::uint32_t, EngineError> move_target(const json& params) {
    if (auto to = u32_param(params, "to")) return *to;
    return bad("sheet.move", "missing `to`");
}

}  // namespace

CommandResult rename_sheet(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const auto given = str_param(params, "name");
    if (!given) return bad("sheet.rename", "missing `name`");
    // Surrounding space is dropped before the check, so the name checked is the name stored.
    const std::string name(orlith_core::utf8::trim(*given));
    const Workbook& wb = *session.active_doc()->wb;
    if (wb.protected_structure) return user_message(STRUCTURE_PROTECTED);
    if (auto checked = wb.check_sheet_name(name, *index); !checked) return user_message(checked.error());
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        // The old name is copied before it is overwritten, since the rewrite of the texts searches
        // for it.
        const std::string old = (*sheet)->name;
        (*sheet)->name = name;
        repoint_sheet(ctx.wb, old, name);
        ctx.recalc_all = true;
        return {};
    });
    if (!done) return done.error();
    return json();
}

CommandResult move_sheet(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const bool copy = bool_param(params, "copy").value_or(false);
    const auto to = move_target(params);
    if (!to) return to.error();
    DocState& doc = *session.active_doc();
    if (doc.wb->protected_structure) return user_message(STRUCTURE_PROTECTED);
    const std::size_t s = *index;
    const std::size_t left = doc.wb->active_sheet;
    // The selection and active index are taken before the transaction, which makes another sheet
    // active.
    selection::Selection kept = doc.sel;
    // Set inside the transaction and used after it to place the selections.
    std::size_t d = 0;
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        Workbook& book = ctx.wb;
        const std::size_t n = book.sheets.size();
        if (s >= n) return bad("sheet.move", "no such sheet");
        if (copy) {
            // A copy may go behind the last sheet, a move at most into the last place, because the
            // sheet is taken out first. In a workbook of three sheets, `to` 9 gives 3 for a copy
            // and 2 for a move.
            d = std::min<std::size_t>(*to, n);
            Sheet twin = book.sheets[s]->clone();
            twin.name = copy_name(book, book.sheets[s]->name);
            twin.tables.clear();
            twin.preserved = {};
            renumber_objects(book, twin);
            // The new names are gathered aside, because appending to `book.names` while looping
            // over it could invalidate the loop. Names without a scope are skipped; the copy
            // shares them with the whole workbook.
            std::vector<DefinedName> twins;
            for (const DefinedName& name : book.names) {
                if (name.scope != s) continue;
                twins.push_back(DefinedName{.name = name.name, .scope = d,
                                            .formula = repointed(name.formula, book.sheets[s]->name, twin.name),
                                            .comment = name.comment, .hidden = name.hidden});
            }
            insert_sheet_at(book, d, std::move(twin));
            std::move(twins.begin(), twins.end(), std::back_inserter(book.names));
        } else {
            d = std::min<std::size_t>(*to, n - 1);
            auto moved = std::move(book.sheets[s]);
            // After the removal, inserting at d puts the sheet at exactly index d: [A, B, C] with
            // s = 0 and d = 2 becomes [B, C, A].
            book.sheets.erase(book.sheets.begin() + static_cast<std::ptrdiff_t>(s));
            book.sheets.insert(book.sheets.begin() + static_cast<std::ptrdiff_t>(d), std::move(moved));
            for (DefinedName& name : book.names)
                if (name.scope) name.scope = moved_scope(static_cast<std::size_t>(*name.scope), s, d);
        }
        book.active_sheet = d;
        ctx.recalc_all = true;
        return {};
    });
    if (!done) return done.error();
    // The selections follow the sheets; the sheet made active shows its own (a copy A1).
    DocState& state = *session.active_doc();
    const std::size_t count = state.wb->sheets.size();
    // `left` is an index in the old order, so the selection is stored before the list is
    // rearranged below.
    keep_selection(state, left, std::move(kept));
    if (copy) {
        const std::array<std::size_t, 1> at{d};
        insert_sheet_selections(state, at);
    } else {
        // The list can be shorter than the sheets, so it is grown first to make both s and d valid
        // positions.
        if (state.sels.size() < count) state.sels.resize(count);
        auto moved = std::move(state.sels[s]);
        state.sels.erase(state.sels.begin() + static_cast<std::ptrdiff_t>(s));
        state.sels.insert(state.sels.begin() + static_cast<std::ptrdiff_t>(d), std::move(moved));
    }
    if (state.sels.size() <= d) state.sels.resize(d + 1);
    state.sel = state.sels[d];
    return json();
}

}  // namespace orlith_engine::cmd::sheet
