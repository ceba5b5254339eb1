/*
 * Replaces words in cells and adds words to the user's own list. A change to one cell goes through
 * the "cell.set" command with rewritten input, while a change of every occurrence writes to the
 * active sheet inside one transaction. Both rely on replace_words, which matches whole words in
 * their exact case. Added words go into the session preferences, where the spelling check looks
 * them up.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/spelling.h"
#include "orlith_engine/cmd/spelling/words.h"
#include "orlith_engine/session.h"
#include "orlith_model/scan/text.h"

namespace orlith_engine::cmd::spelling {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_model::cell::Cell;

constexpr std::string_view CHANGE = "review.changeSpelling";

// A stored text without a formula: the only cells a check reads.
const Cell* text_cell(const orlith_model::sheet::Sheet& sheet, CellRef at) {
    const Cell* cell = sheet.cells.get(at.row, at.col);
    return cell != nullptr && !cell->formula && cell->value.is_text() ? cell : nullptr;
}

// Every text cell of the active sheet, in one transaction; each changed cell
// keeps its style and stays text.
CommandResult change_all(Session& session, std::string_view word, std::string_view to) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const auto index = ctx.wb.active_sheet_index();
        if (!index) return EngineError(EngineError::NoWorkbook{});
        // Changes are gathered first and written after the scan, so the sheet is not modified
        // while its texts are being walked. A mutable sheet is requested only when there is
        // something to write.
        std::vector<std::pair<CellRef, Cell>> rewritten;
        {
            const orlith_model::sheet::Sheet& shown = *ctx.wb.sheet(*index);
            for (const orlith_model::scan::TextEntry& entry : orlith_model::scan::input_texts(shown)) {
                const Cell* cell = text_cell(shown, entry.pos);
                if (cell == nullptr) continue;
                auto text = replace_words(cell->value.as_text().view(), word, to, true);
                if (!text) continue;
                // The value is built as text rather than parsed as input: replacing "twelve" with
                // "12" stores the text "12", not a number.
                rewritten.emplace_back(entry.pos,
                                       Cell{.value = orlith_core::value::Value::from(*text), .formula = {},
                                            .style = cell->style});
            }
        }
        if (!rewritten.empty()) {
            auto sheet = ctx.sheet_mut(*index);
            if (!sheet) return sheet.error();
            for (auto& [at, cell] : rewritten) {
                (*sheet)->set_cell(at.row, at.col, std::move(cell));
                ctx.changed.emplace_back(*index, at);
            }
        }
        // Counts cells, not occurrences: a cell that holds the word three times adds 1.
        return json{{"replaced", static_cast<std::uint64_t>(rewritten.size())}};
    });
}

}  // namespace

CommandResult change(Session& session, const json& params) {
    const auto word = str_param(params, "word");
    if (!word) return bad(CHANGE, "missing `word`");
    const auto to = str_param(params, "to");
    if (!to) return bad(CHANGE, "missing `to`");
    // Decided before `cell` is read, so a request with `all` set needs no cell and ignores one
    // that is given.
    if (bool_param(params, "all").value_or(false)) return change_all(session, *word, *to);

    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto index = (*doc)->wb->active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    const auto at = cell_param_on(session, params, "cell", *index);
    // Two layers: an error when the parameter cannot be resolved, and a success holding no cell,
    // which is reported as a missing parameter.
    if (!at) return at.error();
    if (!*at) return bad(CHANGE, "missing `cell`");

    const orlith_model::sheet::Sheet& sheet = *(*doc)->wb->sheet(*index);
    const Cell* stored = sheet.cells.get((*at)->row, (*at)->col);
    std::string input = stored != nullptr ? stored->input_text() : std::string();
    // Only the first match in a plain text cell is replaced. A formula, a number or a text without
    // the word keeps its input, and the command below still runs with that input.
    if (text_cell(sheet, **at) != nullptr) {
        if (auto text = replace_words(input, *word, *to, false)) input = std::move(*text);
    }
    return session.execute("cell.set", json{{"cell", (*at)->a1()}, {"input", std::move(input)}});
}

CommandResult add_word(Session& session, const json& params) {
    const auto word = str_param(params, "word");
    if (!word) return bad("review.addToDictionary", "missing `word`");
    std::vector<std::string>& user_words = session.prefs.user_dictionary;
    // The comparison ignores ASCII case, so "Foo" is not added beside "foo" and the spelling added
    // first stays. A word already held still counts as success.
    const bool held = std::any_of(user_words.begin(), user_words.end(), [&](const std::string& user) {
        return orlith_core::utf8::eq_ignore_ascii_case(user, *word);
    });
    if (!held) user_words.emplace_back(*word);
    return json();
}

}  // namespace orlith_engine::cmd::spelling
