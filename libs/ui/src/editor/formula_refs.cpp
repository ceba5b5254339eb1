/*
 * Finds the cell references in a formula, gives each a colour, and moves the "$" anchors of the
 * one at the caret one step on. Both tasks use the same spans, taken from the lexer's tokens and
 * given as byte offsets in the whole text, so the text can be cut or coloured with them directly.
 * A range of two cells counts as one reference, and references that differ only in case or anchors
 * share a colour.
 */
#include "orlith_ui/editor/formula_refs.h"

#include <algorithm>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/lexer.h"

namespace orlith_ui::editor {

namespace {

using orlith_formula::lexer::Tok;
using orlith_formula::lexer::Token;

// A name token that is, all of it, one A1 cell.
std::optional<orlith_core::addr::A1Prefix> whole_cell(const Token& token) {
    if (token.tok.kind != Tok::Word) return std::nullopt;
    const auto cell = orlith_core::addr::parse_a1_prefix(token.tok.text);
    // Anything left over means the word only begins like a cell, so it is treated as some other
    // name.
    if (!cell || !cell->rest.empty()) return std::nullopt;
    return cell;
}

bool joins_range(const Token& token) { return token.tok.kind == Tok::Colon || token.tok.kind == Tok::Trim; }

// The identity that decides the colour: "$a$1" and "A1" both give "A1".
std::string ref_key(std::string_view span) {
    std::string key;
    key.reserve(span.size());
    for (const char c : span)
        if (c != '$') key.push_back(orlith_core::utf8::ascii_upper(c));
    return key;
}

// One part of a reference ("Sheet2!$A1"), anchored one step further.
std::string next_anchoring(std::string_view part) {
    // The last "!" is the one that ends the sheet, since a quoted sheet name may contain one
    // itself. The sheet part is copied back unchanged.
    const std::size_t bang = part.rfind('!');
    const std::string_view prefix = bang == std::string_view::npos ? std::string_view() : part.substr(0, bang + 1);
    const std::string_view cell = part.substr(prefix.size());
    std::string bare;
    for (const char c : cell)
        if (c != '$') bare.push_back(c);
    const std::size_t letters = std::find_if(bare.begin(), bare.end(), [](char c) {
                                    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
                                }) - bare.begin();
    const bool col_abs = cell.starts_with('$');
    // The place where the row's "$" would stand in the original spelling: for "$AB$12" it is 1 + 2
    // = 3.
    const std::size_t after_col = (col_abs ? 1 : 0) + letters;
    const bool row_abs = after_col < cell.size() && cell[after_col] == '$';
    // A1 -> $A$1 -> A$1 -> $A1 -> A1
    bool next_col = false, next_row = false;
    if (!col_abs && !row_abs) next_col = next_row = true;
    else if (col_abs && row_abs) next_row = true;
    else if (row_abs) next_col = true;
    std::string out(prefix);
    if (next_col) out.push_back('$');
    out.append(bare, 0, letters);
    if (next_row) out.push_back('$');
    out.append(bare, letters);
    return out;
}

}  // namespace

std::vector<RefSpan> formula_refs(std::string_view text) {
    // The lexer sees the text without its leading sign, so skip is added back to the token offsets
    // below to make them fit the whole text.
    const std::size_t skip = text.starts_with('=') || text.starts_with('+') ? 1 : 0;
    const auto tokens = orlith_formula::lexer::tokenize_locale(text.substr(skip), false);
    // A text that does not tokenize gives no references at all, not a partial list.
    if (!tokens) return {};
    const std::vector<Token>& t = *tokens;
    std::vector<RefSpan> spans;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool sheeted = t[i].tok.kind == Tok::Sheet && i + 1 < t.size();
        const std::size_t name = sheeted ? i + 1 : i;
        const auto first = whole_cell(t[name]);
        if (!first) continue;
        auto last = first;
        std::size_t end_token = name;
        if (name + 2 < t.size() && joins_range(t[name + 1])) {
            // When no whole cell follows the joining token, the first cell stands as a reference
            // of its own.
            if (const auto second = whole_cell(t[name + 2])) {
                last = second;
                end_token = name + 2;
            }
        }
        RefSpan span;
        if (sheeted) span.sheet = t[i].tok.text;
        span.start = skip + t[i].start;
        span.end = skip + t[end_token].end;
        // The corners may be written in either order: "B5:A2" covers the same rows and columns as
        // "A2:B5".
        span.first_row = std::min(first->row, last->row);
        span.last_row = std::max(first->row, last->row);
        span.first_col = std::min(first->col, last->col);
        span.last_col = std::max(first->col, last->col);
        std::string key = ref_key(text.substr(span.start, span.end - span.start));
        const auto known = std::find(keys.begin(), keys.end(), key);
        // For a new key the distance is the number of keys so far, which gives it the next colour;
        // after the last colour the sequence starts again. It is worked out before push_back,
        // which may invalidate the iterator.
        span.color = static_cast<std::uint8_t>(static_cast<std::size_t>(known - keys.begin()) % REF_COLORS.size());
        if (known == keys.end()) keys.push_back(std::move(key));
        spans.push_back(std::move(span));
        // Goes on after the last token used, so the second corner of a range is not reported again
        // by itself.
        i = end_token;
    }
    return spans;
}

std::optional<std::pair<std::string, std::uint32_t>> cycle_anchors(std::string_view text, std::uint32_t caret) {
    const std::size_t at = orlith_core::utf8::first_chars(text, caret).size();
    const auto spans = formula_refs(text);
    // A caret touching either end counts as being on the reference, and the first such reference
    // in the text is taken.
    const auto hit =
        std::find_if(spans.begin(), spans.end(), [&](const RefSpan& s) { return s.start <= at && at <= s.end; });
    if (hit == spans.end()) return std::nullopt;
    const std::string_view ref = text.substr(hit->start, hit->end - hit->start);
    std::string rewritten;
    for (std::size_t from = 0;;) {
        const std::size_t colon = ref.find(':', from);
        // Each corner moves on from its own anchors, so "A1:$B$2" becomes "$A$1:B$2".
        rewritten += next_anchoring(ref.substr(from, colon == std::string_view::npos ? colon : colon - from));
        if (colon == std::string_view::npos) break;
        rewritten.push_back(':');
        from = colon + 1;
    }
    std::string out(text.substr(0, hit->start));
    out += rewritten;
    // Counted before the rest of the text is added, which puts the caret right after the rewritten
    // reference.
    const auto new_caret = static_cast<std::uint32_t>(orlith_core::utf8::count_chars(out));
    out += text.substr(hit->end);
    return std::pair{std::move(out), new_caret};
}

}  // namespace orlith_ui::editor
