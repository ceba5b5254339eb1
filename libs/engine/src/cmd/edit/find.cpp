/*
 * Searches cell texts on the active sheet or the whole workbook, and replaces them. A search
 * collects its matches sheet by sheet first; it then either lists them or moves the selection to
 * the next one after the active cell, wrapping round to the first. A replacement runs inside an
 * edit transaction: it rewrites the input text of each matching cell and enters the result again
 * through input_to_cell, so the new text is parsed as typed input. Both commands refuse an absent
 * or empty `what` and choose their sheets through searched_sheets.
 */
#include "orlith_engine/cmd/edit/find.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/display.h"
#include "orlith_engine/session.h"
#include "orlith_model/scan/text.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_model::cell::Cell;
using orlith_model::scan::TextEntry;
using orlith_model::workbook::Workbook;

// A position alone does not tell two sheets apart, so the sheet index travels with the entry;
// next_match compares it before the position.
struct Match {
    std::size_t sheet;
    TextEntry entry;
};

// Every sheet with "within" "workbook", else the active one.
std::vector<std::size_t> searched_sheets(const Workbook& book, const json& params) {
    std::vector<std::size_t> sheets;
    if (str_param(params, "within") == "workbook") {
        for (std::size_t i = 0; i < book.sheets.size(); ++i) sheets.push_back(i);
    } else {
        sheets.push_back(static_cast<std::size_t>(book.active_sheet));
    }
    return sheets;
}

// Hands the model's scan the engine's own rules for hidden formulas and displayed text. Both
// callbacks dereference the sheet directly, so they must be called with an index that exists in
// the book.
const orlith_model::scan::CellDisplay DISPLAY{
    [](const Workbook& book, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
        return display::formula_hidden(book, *book.sheet(sheet), row, col);
    },
    [](const Workbook& book, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
        return display::cell_text(book, *book.sheet(sheet), row, col);
    },
};

// Row then column, or column then row.
std::tuple<std::uint32_t, std::uint32_t> order_key(CellRef at, bool by_columns) {
    // Tuples compare their first member first, so the swap alone changes the order: of B1 and A2,
    // rows put B1 first and columns put A2 first.
    return by_columns ? std::tuple(at.col, at.row) : std::tuple(at.row, at.col);
}

std::vector<Match> find_matches(const Workbook& book, const json& params, std::string_view what, bool by_columns) {
    // The query holds a view of `what`, which must stay alive until the scans below are done.
    const orlith_model::scan::FindQuery query{
        .what = what,
        .look_in_values = str_param(params, "lookIn") == "values",
        .match_case = bool_param(params, "matchCase").value_or(false),
        .whole_cell = bool_param(params, "wholeCell").value_or(false),
    };
    std::vector<Match> matches;
    for (const std::size_t sheet : searched_sheets(book, params)) {
        std::vector<TextEntry> found = orlith_model::scan::find_cells(book, sheet, query, DISPLAY);
        // Row order is taken as find_cells delivers it. Sorting happens within one sheet at a
        // time, so the list stays grouped by ascending sheet index, as next_match expects.
        if (by_columns) {
            std::stable_sort(found.begin(), found.end(), [](const TextEntry& a, const TextEntry& b) {
                return order_key(a.pos, true) < order_key(b.pos, true);
            });
        }
        for (TextEntry& entry : found) matches.push_back(Match{sheet, std::move(entry)});
    }
    return matches;
}

// The first match after the active cell, else the first of all.
const Match& next_match(const std::vector<Match>& matches, std::size_t sheet, CellRef active, bool by_columns) {
    // The comparison is strict, so a match in the active cell itself is passed over and repeated
    // searches move on. With matches in A1, A5 and C5 in row order, an active A5 leads to C5, and
    // an active C5 wraps to A1. The list must not be empty, since the wrap takes its front.
    const auto after = std::find_if(matches.begin(), matches.end(), [&](const Match& m) {
        return m.sheet > sheet ||
               (m.sheet == sheet && order_key(m.entry.pos, by_columns) > order_key(active, by_columns));
    });
    return after == matches.end() ? matches.front() : *after;
}

// The text to search for, or the refusal naming the command.
orlith_core::Result<std::string_view, EngineError> what_param(const json& params, std::string_view command) {
    const auto what = str_param(params, "what");
    // An empty text is refused like a missing one, so the searches below have at least one
    // character to look for.
    if (!what || what->empty()) return bad(command, "missing `what`");
    return *what;
}

}  // namespace

orlith_core::Result<json, EngineError> find(Session& session, const json& params) {
    auto what = what_param(params, "edit.find");
    if (!what) return what.error();
    // Stored once `what` is known to be usable but before the search runs, so a search that finds
    // nothing is remembered too.
    session.last_find = params;
    auto doc = session.doc_mut();
    if (!doc) return doc.error();

    const bool by_columns = bool_param(params, "byColumns").value_or(false);
    const std::vector<Match> matches = find_matches(*(*doc)->wb, params, what.value(), by_columns);
    // Answers both modes at once, and guarantees next_match a list with a front.
    if (matches.empty()) {
        return EngineError{EngineError::Message{std::string(NO_MATCH) + std::string(what.value())}};
    }

    // Listing leaves the active sheet and the selection alone. It reports each sheet by name,
    // while the single result below gives the sheet's index.
    if (bool_param(params, "all").value_or(false)) {
        json results = json::array();
        for (const Match& m : matches) {
            results.push_back(
                {{"cell", m.entry.pos.a1()}, {"sheet", (*doc)->wb->sheet(m.sheet)->name}, {"value", m.entry.text}});
        }
        return json{{"count", matches.size()}, {"results", std::move(results)}};
    }

    // The sheet is switched before the selection is set, so the matched cell is what ends up
    // selected on the sheet it belongs to.
    const Match& chosen =
        next_match(matches, static_cast<std::size_t>((*doc)->wb->active_sheet), (*doc)->sel.active, by_columns);
    (*doc)->wb_switch_sheet(chosen.sheet);
    (*doc)->sel = selection::Selection::at(chosen.entry.pos);
    // The count covers all matches, including those before the chosen one.
    return json{{"cell", chosen.entry.pos.a1()},
                {"count", matches.size()},
                {"sheet", chosen.sheet},
                {"value", chosen.entry.text}};
}

orlith_core::Result<json, EngineError> replace(Session& session, const json& params) {
    auto what_given = what_param(params, "edit.replace");
    if (!what_given) return what_given.error();
    const std::string what(what_given.value());
    const std::string with(str_param(params, "with").value_or(""));
    const bool match_case = bool_param(params, "matchCase").value_or(false);
    const bool whole_cell = bool_param(params, "wholeCell").value_or(false);
    // Replacing defaults to all matches, whereas find defaults to a single one.
    const bool all = bool_param(params, "all").value_or(true);
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const CellRef active = (*doc)->sel.active;

    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<json, EngineError> {
        std::uint64_t replaced = 0;
        for (const std::size_t index : searched_sheets(ctx.wb, params)) {
            const orlith_model::sheet::Sheet* shown = ctx.wb.sheet(index);
            if (shown == nullptr) continue;
            for (const TextEntry& entry : orlith_model::scan::input_texts(*shown)) {
                if (!all && entry.pos != active) continue;
                auto rewritten = orlith_core::text::replace_match(entry.text, what, with, match_case, whole_cell);
                if (!rewritten) continue;
                // Counted before the test for a change: replacing "a" with "a" is reported as a
                // replacement although nothing is written.
                ++replaced;
                // Entering an unchanged text again could still change the cell ("00123" typed as text).
                if (!rewritten->changed) continue;
                // Built before the cell is written, because input_to_cell reads the style still in
                // place at this position and may add styles to the workbook.
                auto made = input_to_cell(rewritten->text, index, entry.pos.row, entry.pos.col, ctx.wb);
                auto sheet = ctx.sheet_mut(index);
                if (!sheet) return sheet.error();
                // Text that cannot be entered is kept as a plain text value. Removing "(" from
                // "=SUM(A1)" leaves "=SUMA1)", which does not parse and so is stored as text.
                if (!made) {
                    sheet.value()->set_cell(entry.pos.row, entry.pos.col,
                                            Cell{.value = orlith_core::value::Value::from(rewritten->text), .formula = {}, .style = 0});
                } else if (made.value()) {
                    sheet.value()->set_cell(entry.pos.row, entry.pos.col, std::move(*made.value()));
                } else {
                    // No cell was made because the text became empty and the position has the
                    // default style, so the old cell goes away entirely.
                    sheet.value()->remove_cell(entry.pos.row, entry.pos.col);
                }
                ctx.changed.emplace_back(index, entry.pos);
            }
        }
        // Unlike find, a run without matches succeeds and reports zero.
        return json{{"replaced", replaced}};
    });
}

}  // namespace orlith_engine::cmd::edit
