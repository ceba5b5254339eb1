/*
 * Cuts formula text into lexemes in one pass from left to right. A table sends the first byte of
 * each token to the word, number or operator path, and step takes the rest; each path appends
 * through push, which also moves the cursor. Lexemes view the caller's text or the store beside
 * them, so both must outlive them, while tokenize_locale copies everything into tokens that stand
 * alone. The locale flag and the brace depth together decide what commas, semicolons and
 * backslashes mean. The first failure ends the run with a message and a byte position.
 */
#include "orlith_formula/lexer.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "excerpt.h"
#include "lexeme.h"
#include "number_text.h"
#include "orlith_core/utf8.h"

namespace orlith_formula::lexer {

using ast::BinOp;
using orlith_core::value::CellError;
using parser::ParseError;
using parser::Parsed;

namespace {

constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ASCII word characters: letters, digits, "$", ".", "?", "\", "_".
constexpr auto ASCII_WORD = [] {
    std::array<bool, 128> table{};
    for (int c = 0; c < 128; ++c) {
        const char a = static_cast<char>(c);
        table[static_cast<std::size_t>(c)] =
            is_ascii_letter(a) || is_ascii_digit(a) || a == '$' || a == '.' || a == '?' || a == '\\' || a == '_';
    }
    return table;
}();

// What the character at a token's start begins, for the usual starts; Other goes through every rule.
enum class Start : std::uint8_t { Other, Word, Digit, Operator };
constexpr auto STARTS = [] {
    std::array<Start, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const char a = static_cast<char>(c);
        // "." and "\" are word characters too but stay Other: a dot may begin a number or a trim
        // operator, and a backslash may be a separator, so step has to look first.
        if (is_ascii_letter(a) || a == '$' || a == '_' || a == '?') table[static_cast<std::size_t>(c)] = Start::Word;
        if (is_ascii_digit(a)) table[static_cast<std::size_t>(c)] = Start::Digit;
    }
    for (const char op : std::string_view("%@&*+-/^=<>:")) table[static_cast<unsigned char>(op)] = Start::Operator;
    return table;
}();

// The characters after a numeral's digits that may make it more than a whole number:
// a fraction, an exponent, or a row range.
constexpr auto MAY_GO_ON = [] {
    std::array<bool, 256> table{};
    // Both decimal separators are listed whatever the locale; a needless match only sends the
    // numeral to the full reader.
    for (const char c : std::string_view(":.,eE")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// An integer numeral of up to 15 digits is exact as a double; others go to the full reader.
std::optional<double> numeral_value(std::string_view written) noexcept {
    // The largest such value, 999999999999999, is below 2^53 (9007199254740992), up to which a
    // double holds every integer. Text with a point or an exponent stops the digit loop early and
    // falls through.
    if (written.size() <= 15) {
        std::uint64_t n = 0;
        std::size_t i = 0;
        while (i < written.size() && is_ascii_digit(written[i])) n = n * 10 + static_cast<std::uint64_t>(written[i++] - '0');
        if (i == written.size()) return static_cast<double>(n);
    }
    return detail::read_decimal(written);
}

class Lexer {
public:
    Lexer(std::string_view text, bool locale, Lexemes& out)
        : text_(text), locale_(locale), tokens_(out.items), store_(out.store), spaced_(out.spaced) {
        spaced_ = false;
        // The output is reused between formulas, so lexemes from an earlier run, and their views
        // into the store, end here.
        tokens_.clear();
        if (!store_.empty()) store_.clear();
    }

    // Each branch must move the cursor forward or return a failure, or this loop would not end.
    // When whole_number declines, the cursor is still on the first digit and numeral reads it
    // again.
    std::optional<ParseError> run() {
        while (pos_ < text_.size()) {
            switch (STARTS[static_cast<unsigned char>(text_[pos_])]) {
                case Start::Word: word(); break;
                case Start::Digit:
                    if (whole_number()) break;
                    if (auto failure = numeral()) return failure;
                    break;
                case Start::Operator: operator_token(); break;
                case Start::Other:
                    if (auto failure = step()) return failure;
                    break;
            }
        }
        pos_ = text_.size();
        push(Tok::Eof, text_.size());
        return std::nullopt;
    }

private:
    // Reads as NUL past the end, so lookahead needs no bounds checks of its own; has() tells a
    // real NUL in the text from the end.
    char at(std::size_t i) const noexcept { return i < text_.size() ? text_[i] : '\0'; }
    bool has(std::size_t i) const noexcept { return i < text_.size(); }
    // The text from one position to another, both within it.
    std::string_view between(std::size_t from, std::size_t to) const noexcept { return {text_.data() + from, to - from}; }
    char decimal_separator() const noexcept { return locale_ ? ',' : '.'; }
    bool in_braces() const noexcept { return brace_depth_ > 0; }
    // Inside braces a word stops at the column separator, which is "\" under the locale flag.
    bool stops_word(char32_t c) const noexcept { return in_braces() && locale_ && c == '\\'; }

    // Appends a lexeme starting at the cursor and moves the cursor to its end.
    [[gnu::always_inline]] Lexeme& push(Tok::Kind kind, std::size_t end, std::string_view text = {}) {
        // The other fields keep what an earlier lexeme in the slot wrote; only the kind's own are read.
        Lexeme& l = tokens_.append();
        l.text = text;
        l.start = pos_;
        l.end = end;
        l.kind = kind;
        // Slots are reused and these two flags are read for every kind, so they are reset each
        // time; a slot that once held a sheet range would otherwise still claim a last sheet.
        l.has_last = false;
        l.writes_binary = false;
        pos_ = end;
        // Callers fill in the kind's own field through this reference at once, since the next
        // append may move the block.
        return l;
    }
    void push_sheets(std::string_view first, std::string_view last, std::size_t end) {
        Lexeme& l = push(Tok::Sheet, end, first);
        l.last_sheet = last;
        l.has_last = true;
    }

    static ParseError fail(std::string message, std::size_t pos) { return ParseError{std::move(message), pos}; }

    // A token that starts with none of the usual characters.
    std::optional<ParseError> step() {
        const char c = text_[pos_];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return space();
        if (c == '"') return quoted_text();
        if (c == '#') return number_sign();
        if (c == '\'') return quoted_sheet();
        // Tested before numbers and words, because "." alone would pass as a word character.
        if (c == '.' && at(pos_ + 1) == ':') {
            // In "A1.:.B2" the word path leaves the cursor on the first dot, and the three
            // characters ".:." followed by "B" make All. Without an operand start after the second
            // dot, only ".:" is taken.
            const bool all = at(pos_ + 2) == '.' && has(pos_ + 3) && trim_operand_start(text_[pos_ + 3]);
            push(Tok::Trim, pos_ + (all ? 3 : 2)).trim = all ? ast::TrimMode::All : ast::TrimMode::Leading;
            return std::nullopt;
        }
        if (c == '[') return bracket();
        // A numeral may begin with its separator, as in ".5", or ",5" under the locale flag. Left
        // to the word test below, ".5" would become a word.
        if (c == decimal_separator() && is_ascii_digit(at(pos_ + 1))) return numeral();
        // This must precede the word test: under the locale flag a backslash inside braces is a
        // separator, and word() would stop on it without moving the cursor. The call also updates
        // the brace depth, so it runs once per character.
        if (const auto simple = punctuation(c)) {
            Lexeme& l = push(*simple, pos_ + 1);
            if (*simple == Tok::Comma) joining(l, BinOp::Union);
            return std::nullopt;
        }
        const bool starts_word = static_cast<unsigned char>(c) < 0x80 && ASCII_WORD[static_cast<unsigned char>(c)];
        std::size_t next = pos_;
        // Only non-word ASCII and multibyte characters are decoded; cp is used below solely when
        // starts_word is false.
        const char32_t cp = starts_word ? U'\0' : orlith_core::utf8::decode(text_, next);
        if (starts_word || is_word_char(cp)) {
            word();
            return std::nullopt;
        }
        std::string shown;
        orlith_core::utf8::encode(cp, shown);
        return fail("unexpected character `" + shown + "`", pos_);
    }

    static bool trim_operand_start(char c) noexcept { return c == '$' || is_ascii_letter(c) || is_ascii_digit(c); }

    std::optional<ParseError> space() {
        std::size_t end = pos_;
        while (has(end) && (text_[end] == ' ' || text_[end] == '\t' || text_[end] == '\n' || text_[end] == '\r')) ++end;
        // A whole run of blanks becomes one lexeme. It is only marked as a possible intersection,
        // since blanks also appear where nothing is joined.
        joining(push(Tok::Space, end), BinOp::Intersect);
        spaced_ = true;
        return std::nullopt;
    }

    struct Quoted {
        std::string_view text;
        std::size_t end;  // after the closing quote
    };

    // Reads a literal closed by `quote`, where a doubled quote stands for one; nothing
    // when the text ends first. Only a literal with doubled quotes is copied, to the store.
    std::optional<Quoted> read_quoted(char quote) {
        const std::size_t first = pos_ + 1;
        std::size_t i = first;
        while (has(i) && text_[i] != quote) ++i;
        if (!has(i)) return std::nullopt;
        // Without a doubled quote the text can be viewed in place, and nothing is copied.
        if (at(i + 1) != quote) return Quoted{text_.substr(first, i - first), i + 1};
        // i still stands on the first doubled quote, which the loop handles first. For "a""b" the
        // copy starts as a, gains one quote, then b, and the lone quote after it closes the
        // literal.
        std::string out(text_.substr(first, i - first));
        while (has(i)) {
            if (text_[i] == quote) {
                // A deque keeps its elements in place when one is added at the end, so views into
                // earlier strings stay valid; a vector could move short strings and leave those
                // views dangling.
                if (at(i + 1) != quote) return Quoted{store_.emplace_back(std::move(out)), i + 1};
                out += quote;
                i += 2;
            } else {
                out += text_[i++];
            }
        }
        return std::nullopt;
    }

    std::optional<ParseError> quoted_text() {
        const auto quoted = read_quoted('"');
        if (!quoted) return fail("unterminated text", pos_);
        push(Tok::Text, quoted->end, quoted->text);
        return std::nullopt;
    }

    std::optional<ParseError> number_sign() {
        // Directly after a word, as in "A1#", the sign is an operator. With a blank between them
        // the last lexeme is a Space, and the sign must begin an error literal.
        if (!tokens_.empty() && tokens_.back().kind == Tok::Word && tokens_.back().end == pos_) {
            push(Tok::Op, pos_ + 1, text_.substr(pos_, 1));
            return std::nullopt;
        }
        // Every error a value can hold is a literal, so a printed formula reads back.
        for (int i = 0; i < CellError::COUNT; ++i) {
            const auto kind = static_cast<CellError::Kind>(i);
            const std::string_view literal = CellError(kind).literal();
            // substr shortens itself near the end of the text, so a cut-off literal simply fails
            // to match.
            if (orlith_core::utf8::eq_ignore_ascii_case(text_.substr(pos_, literal.size()), literal)) {
                push(Tok::Error, pos_ + literal.size()).error = kind;
                return std::nullopt;
            }
        }
        return fail("unknown error literal", pos_);
    }

    std::optional<ParseError> quoted_sheet() {
        const auto quoted = read_quoted('\'');
        if (!quoted) return fail("unterminated sheet name", pos_);
        const std::size_t close = quoted->end;
        // Quotes of this kind only introduce a sheet, so the "!" is required, and the error points
        // to where it should stand.
        if (at(close) != '!') return fail("expected ! after sheet name", close);
        const std::string_view name = quoted->text;
        // A range of sheets shares one pair of quotes: 'Jan:Mar'! yields Jan as the first sheet
        // and Mar as the last. Both parts view the same text as the whole name.
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos) {
            push(Tok::Sheet, close + 1, name);
        } else {
            push_sheets(name.substr(0, colon), name.substr(colon + 1), close + 1);
        }
        return std::nullopt;
    }

    // Takes everything up to the matching bracket as one lexeme, keeping inner brackets in its
    // text and leaving out the outer pair. The cursor starts on the opening bracket, so the depth
    // is 1 after the first round.
    std::optional<ParseError> bracket() {
        int depth = 0;
        std::size_t i = pos_;
        while (has(i)) {
            const char c = text_[i];
            if (c == '\'') {
                // An escaped bracket therefore does not change the depth. If the apostrophe is the
                // last character, i passes the end, the loop stops and the bracket counts as
                // unbalanced.
                i += 2;  // the next character is plain text
                continue;
            }
            if (c == '[') ++depth;
            if (c == ']' && --depth == 0) {
                push(Tok::Struct, i + 1, text_.substr(pos_ + 1, i - pos_ - 1));
                return std::nullopt;
            }
            ++i;
        }
        return fail("unbalanced [", pos_);
    }

    // Most numerals are short whole numbers that nothing follows to make them more:
    // exact as doubles, as numeral() would read them. False leaves the cursor.
    [[gnu::always_inline]] bool whole_number() {
        const char* const first = text_.data() + pos_;
        const char* const last = text_.data() + text_.size();
        const char* p = first;
        std::uint64_t whole = 0;
        for (; p != last; ++p) {
            // Characters below '0' wrap to large unsigned values, so this one comparison rejects
            // everything that is not a digit.
            const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
            if (digit > 9) break;
            whole = whole * 10 + digit;
        }
        // A long digit run may have wrapped `whole`, which is well defined for unsigned values,
        // and the length test discards it. "1e5", "1.5" and "1:3" are also handed over, because of
        // the character after the digits.
        if (p - first > 15 || (p != last && MAY_GO_ON[static_cast<unsigned char>(*p)])) return false;
        push(Tok::Number, pos_ + static_cast<std::size_t>(p - first)).number = static_cast<double>(whole);
        return true;
    }

    std::optional<ParseError> numeral() {
        std::size_t i = pos_;
        while (is_ascii_digit(at(i))) ++i;
        // The first end of a row range such as "3:5" becomes a Word, not a Number. The check
        // precedes the fraction, or the dot in "1.:3" would be read as a decimal point; i > pos_
        // excludes numerals that begin with the separator.
        if (i > pos_ && is_row_number_end(i)) {
            push(Tok::Word, i, between(pos_, i));
            return std::nullopt;
        }
        if (at(i) == decimal_separator()) {
            ++i;
            while (is_ascii_digit(at(i))) ++i;
        }
        if (at(i) == 'e' || at(i) == 'E') {
            std::size_t k = i + 1;
            if (at(k) == '+' || at(k) == '-') ++k;
            // The exponent counts only when a digit follows, so "2e+" gives the number 2 and
            // leaves "e+" for the next tokens.
            if (is_ascii_digit(at(k))) {
                while (is_ascii_digit(at(k))) ++k;
                i = k;
            }
        }
        const std::string_view written = between(pos_, i);
        std::optional<double> value;
        if (locale_) {
            // Text such as "1,5" is rewritten in a copy with a point before it is read; the
            // formula itself stays untouched.
            std::string plain(written);
            for (char& ch : plain)
                if (ch == ',') ch = '.';
            value = detail::read_decimal(plain);
        } else {
            value = numeral_value(written);
        }
        if (!value) return fail("bad number `" + detail::excerpt(written) + "`", pos_);
        push(Tok::Number, i).number = *value;
        return std::nullopt;
    }

    // After a digit run: ":" (or ".:"), then an optional ".", an optional "$" and a digit.
    bool is_row_number_end(std::size_t i) const noexcept {
        // "1:$3" and "1.:.3" pass, while "1:A" does not.
        if (at(i) == ':') {
            ++i;
        } else if (at(i) == '.' && at(i + 1) == ':') {
            i += 2;
        } else {
            return false;
        }
        if (at(i) == '.') ++i;
        if (at(i) == '$') ++i;
        return is_ascii_digit(at(i));
    }

    std::optional<Tok::Kind> punctuation(char c) noexcept {
        switch (c) {
            case '(': return Tok::LParen;
            case ')': return Tok::RParen;
            case '{': ++brace_depth_; return Tok::LBrace;
            case '}':
                // An unmatched "}" must not take the depth below zero, or the next "{" would bring
                // it only to 0 and its contents would be read as lying outside braces.
                if (brace_depth_ > 0) --brace_depth_;
                return Tok::RBrace;
            default: break;
        }
        if (locale_) {
            // Both notations end in the same kinds: under the locale flag {1\2;3} lexes like
            // {1,2;3} without it, and a ";" outside braces separates arguments as a Comma.
            if (in_braces() && c == '\\') return Tok::Comma;
            if (c == ';') return in_braces() ? Tok::Semicolon : Tok::Comma;
        } else {
            if (c == ',') return Tok::Comma;
            if (c == ';') return Tok::Semicolon;
        }
        return std::nullopt;
    }

    // One of the characters STARTS marks as an Operator is at the cursor.
    void operator_token() {
        switch (text_[pos_]) {
            // These two take a single operand, so they are not marked as joining.
            case '%': case '@': op(1); return;
            case '&': op(1, BinOp::Concat); return;
            case '*': op(1, BinOp::Mul); return;
            case '+': op(1, BinOp::Add); return;
            case '-': op(1, BinOp::Sub); return;
            case '/': op(1, BinOp::Div); return;
            case '^': op(1, BinOp::Pow); return;
            case '=': op(1, BinOp::Eq); return;
            case '<':
                // The two-character forms are tried first; otherwise "<=" would split into "<" and
                // "=".
                if (at(pos_ + 1) == '=') {
                    op(2, BinOp::Le);
                } else if (at(pos_ + 1) == '>') {
                    op(2, BinOp::Ne);
                } else {
                    op(1, BinOp::Lt);
                }
                return;
            case '>':
                if (at(pos_ + 1) == '=') {
                    op(2, BinOp::Ge);
                } else {
                    op(1, BinOp::Gt);
                }
                return;
            default:  // ':'
                // In "A1:.B2" the dot belongs to the operator and must be taken here, or the word
                // path would read ".B2" as one word.
                if (at(pos_ + 1) == '.' && has(pos_ + 2) && trim_operand_start(text_[pos_ + 2])) {
                    push(Tok::Trim, pos_ + 2).trim = ast::TrimMode::Trailing;
                } else {
                    joining(push(Tok::Colon, pos_ + 1), BinOp::Range);
                }
        }
    }

    // An Op of `len` characters at the cursor, and the binary operator it writes.
    [[gnu::always_inline]] void op(std::size_t len) { push(Tok::Op, pos_ + len, between(pos_, pos_ + len)); }
    [[gnu::always_inline]] void op(std::size_t len, BinOp binary) {
        joining(push(Tok::Op, pos_ + len, between(pos_, pos_ + len)), binary);
    }
    // Marks a lexeme as the operator that joins two operands with `binary`.
    static void joining(Lexeme& l, BinOp binary) noexcept {
        l.writes_binary = true;
        l.binary = binary;
    }

    // The end of the run of word characters starting at i.
    std::size_t word_run(std::size_t i) const noexcept {
        // Neither the locale flag nor the brace depth can change within a word, so one answer
        // serves the whole run.
        const bool backslash_stops = stops_word(U'\\');
        while (has(i)) {
            const char c = text_[i];
            // Most formulas are ASCII: skip decoding for single-byte characters.
            if (static_cast<unsigned char>(c) < 0x80) {
                if (!ASCII_WORD[static_cast<unsigned char>(c)] || (backslash_stops && c == '\\')) break;
                ++i;
                continue;
            }
            std::size_t next = i;
            const char32_t cp = orlith_core::utf8::decode(text_, next);
            if (stops_word(cp) || !is_word_char(cp)) break;
            i = next;
        }
        return i;
    }

    // A word at the cursor, and the character after it decides its kind.
    [[gnu::always_inline]] void word() {
        const std::size_t end = word_run(pos_);
        const std::string_view w = between(pos_, end);
        switch (at(end)) {
            // The "!" is swallowed along with the name but left out of the text. The same goes for
            // "(" below, so a function call has no separate LParen lexeme.
            case '!': push(Tok::Sheet, end + 1, w); return;
            case '(': push(Tok::Func, end + 1, w); return;
            // Goes straight to a Word without the boolean test, so even "true" in front of a
            // bracket stays a name.
            case '[': break;
            case ':': {
                // Looks past the colon for a range of sheets such as Jan:Mar!A1. Without a
                // non-empty second name and a "!", nothing is consumed and the colon is left for
                // the next token.
                const std::size_t end2 = word_run(end + 1);
                if (end2 > end + 1 && at(end2) == '!') {
                    push_sheets(w, text_.substr(end + 1, end2 - end - 1), end2 + 1);
                    return;
                }
                if (boolean(w, end)) return;
                // A dot is a word character, so "A1.:B2" first yields "A1.". Dropping the dot and
                // leaving the cursor on it lets step read ".:" as a trim operator; words that
                // cannot end a range keep their dot.
                if (w.size() >= 2 && w.back() == '.' && is_range_end(w.substr(0, w.size() - 1))) {
                    push(Tok::Word, end - 1, w.substr(0, w.size() - 1));
                    return;
                }
                break;
            }
            default:
                if (boolean(w, end)) return;
        }
        push(Tok::Word, end, w);
    }

    // TRUE or FALSE in any letter case, as a Bool.
    bool boolean(std::string_view w, std::size_t end) {
        if (w.size() != 4 && w.size() != 5) return false;
        if (!orlith_core::utf8::eq_ignore_ascii_case(w, "true") && !orlith_core::utf8::eq_ignore_ascii_case(w, "false"))
            return false;
        // Both spellings have been checked by now, so the length alone tells true (4) from false
        // (5).
        push(Tok::Bool, end).boolean = w.size() == 4;
        return true;
    }

    std::string_view text_;
    bool locale_;
    std::size_t pos_ = 0;
    int brace_depth_ = 0;
    LexemeList& tokens_;
    std::deque<std::string>& store_;
    bool& spaced_;
};

}  // namespace

bool is_word_char(char32_t c) noexcept {
    // The bound keeps the index inside the table; characters beyond ASCII are judged by ICU, as
    // alphabetic or as one of three number categories.
    if (c < 0x80) return ASCII_WORD[c];
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
    const auto category = u_charType(static_cast<UChar32>(c));
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

// Accepts a column, a row or a cell, each part with an optional "$": "A", "$12" and "$A$1" pass,
// while "ABCD1" fails for having four letters. Only the shape is tested, not whether the row or
// column exists on a sheet.
bool is_range_end(std::string_view text) noexcept {
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    std::size_t letters = 0;
    while (letters < text.size() && is_ascii_letter(text[letters])) ++letters;
    if (letters > 3) return false;
    std::string_view rest = text.substr(letters);
    // Without letters the text must be a row number; an empty text, or a lone "$", is refused.
    if (letters == 0) return !rest.empty() && std::all_of(rest.begin(), rest.end(), is_ascii_digit);
    if (rest.empty()) return true;
    if (rest.front() == '$') rest.remove_prefix(1);
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), is_ascii_digit);
}

void LexemeList::grow() {
    // Capacity runs 64, 128, 256 and so on, which keeps the average cost of an append constant.
    // Growing moves the lexemes, so references from earlier appends become invalid.
    const std::size_t capacity = capacity_ < 64 ? 64 : capacity_ * 2;
    auto data = std::make_unique<Lexeme[]>(capacity);
    std::copy(data_.get(), data_.get() + size_, data.get());
    data_ = std::move(data);
    capacity_ = capacity;
}

// Copies only the fields that belong to the kind, since the others may still hold what an earlier
// lexeme wrote in the same slot.
Token Lexeme::token() const {
    Tok tok = Tok::make(kind);
    tok.text = text;
    if (kind == Tok::Number) tok.number = number;
    if (kind == Tok::Sheet && has_last) tok.last_sheet = std::string(last_sheet);
    if (kind == Tok::Bool) tok.boolean = boolean;
    if (kind == Tok::Error) tok.error = error;
    if (kind == Tok::Trim) tok.trim = trim;
    return Token{std::move(tok), start, end};
}

std::optional<ParseError> lex(std::string_view text, bool locale, Lexemes& out) {
    return Lexer(text, locale, out).run();
}

Parsed<std::vector<Token>> tokenize_locale(std::string_view text, bool locale) {
    // This list and its store die on return, so each token needs its own copies of the texts.
    Lexemes lexemes;
    if (auto failure = lex(text, locale, lexemes)) return std::move(*failure);
    std::vector<Token> tokens;
    tokens.reserve(lexemes.items.size());
    for (const Lexeme& l : lexemes.items) tokens.push_back(l.token());
    return tokens;
}

}  // namespace orlith_formula::lexer
