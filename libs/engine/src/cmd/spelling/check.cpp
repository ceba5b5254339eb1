/*
 * Checks the text cells of a range against the dictionary and the user's words and reports each
 * unknown word with its cell and suggestions. The dictionary, document, sheet and range are
 * settled in that order, and a failure in one ends the command before any cell is read. Each text
 * is then split into words, which are filtered and turned into JSON issues.
 */
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/spelling.h"
#include "orlith_engine/cmd/spelling/dictionary.h"
#include "orlith_engine/cmd/spelling/words.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::spelling {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// The "range" text's first range (A1 when it yields none), else the used
// range, else the active cell's position.
orlith_core::Result<RangeRef, EngineError> checked_range(const Session& session, const json& params,
                                                         const orlith_model::sheet::Sheet& sheet, CellRef active) {
    // Only the presence of the parameter is tested here; target_ranges reads it again from the
    // same parameters. Ranges after the first are ignored.
    if (str_param(params, "range")) {
        auto ranges = target_ranges(session, params);
        if (!ranges) return ranges.error();
        return ranges->empty() ? RangeRef{} : ranges->front();
    }
    if (const auto used = sheet.used_range()) return *used;
    return RangeRef{active, active};
}

void check_text(std::string_view text, CellRef at, const Dictionary& dict, std::span<const std::string> user_words,
                json& issues) {
    for (const WordSpan& span : split_words(text)) {
        const std::string_view word = text.substr(span.begin, span.end - span.begin);
        // Suggestions are built last because they cost many lookups per word. A word repeated in
        // one cell gives one issue per occurrence.
        if (!is_checked(word) || is_known(word, dict, user_words)) continue;
        issues.push_back({{"cell", at.a1()}, {"suggestions", suggestions(word, dict)}, {"word", word}});
    }
}

}  // namespace

CommandResult spelling(Session& session, const json& params, const Dictionary& dict) {
    // With no word list, only the user's words could pass, so the command fails instead of
    // flagging nearly everything.
    if (dict.empty()) return EngineError(EngineError::Message{std::string(NO_DICTIONARY)});
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const orlith_model::sheet::Sheet* sheet = (*doc)->wb->sheet(*index);
    if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});
    const auto range = checked_range(session, params, *sheet, (*doc)->sel.active);
    if (!range) return range.error();

    json issues = json::array();
    for (const auto& entry : sheet->cells.iter_range(*range)) {
        if (entry.cell.formula || !entry.cell.value.is_text()) continue;
        check_text(entry.cell.value.as_text().view(), entry.pos, dict, session.prefs.user_dictionary, issues);
        // Tested after a whole cell, so the last cell can take the list past the limit.
        if (issues.size() >= ISSUE_LIMIT) break;
    }
    // "done" means that no issue was found. It is read before the list is moved, since braced
    // initialisers are evaluated left to right.
    return json{{"done", issues.empty()}, {"issues", std::move(issues)}};
}

json thesaurus(const json& params, const Dictionary& dict) {
    // A missing word becomes empty text, which yields an empty list rather than an error.
    return related_words(str_param(params, "word").value_or(""), dict);
}

}  // namespace orlith_engine::cmd::spelling
