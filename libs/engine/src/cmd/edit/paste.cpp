/*
 * Decides whether a paste comes from the session's own clipboard or from other text, and carries
 * it out. With no text, or with text that matches the clipboard's apart from trailing line ends,
 * paste_special does the work with `what` set to all. Other text is split into rows of fields
 * under a cell budget, checked for over-long fields, paired with rows read from the HTML, and
 * written in one transaction. Those checks come first, so text they refuse never opens a
 * transaction.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/cell_budget.h"
#include "orlith_core/cell_text.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/edit/paste_text.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;

// Cuts the whole run of trailing line ends, so "a\r\n\n" becomes "a"; the view still points into
// the caller's text.
std::string_view without_line_ends(std::string_view text) {
    while (text.ends_with('\r') || text.ends_with('\n')) text.remove_suffix(1);
    return text;
}

// "at" is handed on as given; the target sheet options are not.
orlith_core::Result<json, EngineError> paste_internal(Session& session, const json& params) {
    const bool has_at = params.is_object() && params.contains("at");
    return paste_special(session, json{{"what", "all"}, {"at", has_at ? params["at"] : json(nullptr)}});
}

// A range may run from any corner, so the smaller row and column are taken separately: start C2
// and end A5 give A2.
CellRef first_cell_of_last_range(const selection::Selection& sel) {
    if (sel.ranges.empty()) return sel.active;
    const auto& r = sel.ranges.back();
    return {std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)};
}

orlith_core::Result<json, EngineError> paste_external(Session& session, const json& params, std::string_view text) {
    const auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    const auto at = cell_param_on(session, params, "at", *sheet);
    if (!at) return at.error();
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError(EngineError::NoWorkbook{});
    const CellRef anchor = at->value_or(first_cell_of_last_range(doc->sel));

    // The paste's cells count against the same budget as an opened workbook's, each before it is read.
    orlith_core::CellBudget budget;
    const std::optional<TextRows> read = text_rows(text, budget);
    if (!read)
        return EngineError(EngineError::Message{"This paste is too large for this computer: it makes more than " +
                                                orlith_core::with_thousands(budget.cells()) + " cells."});
    const TextRows& rows = *read;
    // Rows may differ in length and the longest sets the width, so rows of 2 and 3 fields give 3
    // columns.
    std::uint64_t cols = 0;
    for (const auto& row : rows) {
        cols = std::max<std::uint64_t>(cols, row.size());
        for (const std::string& field : row) {
            if (orlith_core::cell_text::too_long(field))
                return EngineError(EngineError::Message{std::string(orlith_core::cell_text::TOO_LONG)});
        }
    }
    // HTML over MAX_HTML_BYTES is passed over rather than refused; the plain text is still pasted.
    const auto html = str_param(params, "html");
    const clip_html::HtmlRows cells =
        html && html->size() <= MAX_HTML_BYTES ? html_rows(*html, cols) : clip_html::HtmlRows{};

    // Nothing read leaves the document alone, without an empty undo step.
    if (!rows.empty()) {
        auto done = edit_txn(session, [&](Ctx& ctx) {
            return paste_text(ctx, rows, anchor, *sheet, cells, rows.size(), cols);
        });
        if (!done) return done.error();
    }
    return json{{"rows", rows.size()}, {"cols", cols}};
}

}  // namespace

orlith_core::Result<json, EngineError> paste(Session& session, const json& params) {
    const auto text = str_param(params, "text");
    if (!text) {
        if (!session.clipboard) return EngineError(EngineError::Message{"Nothing to paste."});
        return paste_internal(session, params);
    }
    // A match is taken as the session's own copy, which can bring formulas and styles that the
    // text alone lacks.
    if (session.clipboard && without_line_ends(session.clipboard->text) == without_line_ends(*text))
        return paste_internal(session, params);
    return paste_external(session, params, *text);
}

}  // namespace orlith_engine::cmd::edit
