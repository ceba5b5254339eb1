#include "orlith_formula/lexer.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "excerpt.h"
#include "number_text.h"
#include "orlith_core/utf8.h"

namespace orlith_formula::lexer {

using orlith_core::value::CellError;
using parser::ParseError;
using parser::Parsed;

namespace {

bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The error literals that may be written, in the order they are tried.
constexpr CellError::Kind LITERAL_ERRORS[] = {
    CellError::Null, CellError::Div0, CellError::Value, CellError::Ref, CellError::Name,
    CellError::Num, CellError::NA, CellError::GettingData, CellError::Spill, CellError::Calc,
};

class Lexer {
public:
    Lexer(std::string_view text, bool locale) : text_(text), locale_(locale) {
        // Tokens are rarely shorter than two bytes on average, so a long formula
        // fills its vector without moving every token on each growth.
        tokens_.reserve(std::max<std::size_t>(std::min<std::size_t>(text.size() + 1, 64), text.size() / 2 + 2));
    }

    Parsed<std::vector<Token>> run() {
        while (pos_ < text_.size()) {
            if (auto failure = step()) return std::move(*failure);
        }
        push(Tok::make(Tok::Eof), text_.size(), text_.size());
        return std::move(tokens_);
    }

private:
    char at(std::size_t i) const noexcept { return i < text_.size() ? text_[i] : '\0'; }
    bool has(std::size_t i) const noexcept { return i < text_.size(); }
    char decimal_separator() const noexcept { return locale_ ? ',' : '.'; }
    bool in_braces() const noexcept { return brace_depth_ > 0; }
    // Inside braces a word stops at the column separator, which is "\" under the locale flag.
    bool stops_word(char32_t c) const noexcept { return in_braces() && locale_ && c == '\\'; }

    void push(Tok tok, std::size_t start, std::size_t end) {
        tokens_.emplace_back(std::move(tok), start, end);
        pos_ = end;
    }

    static ParseError fail(std::string message, std::size_t pos) { return ParseError{std::move(message), pos}; }

    std::optional<ParseError> step() {
        const char c = text_[pos_];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return space();
        if (c == '"') return quoted_text();
        if (c == '#') return number_sign();
        if (c == '\'') return quoted_sheet();
        if (c == '.' && at(pos_ + 1) == ':') {
            const bool all = at(pos_ + 2) == '.' && has(pos_ + 3) && trim_operand_start(text_[pos_ + 3]);
            push(Tok::make_trim(all ? ast::TrimMode::All : ast::TrimMode::Leading), pos_, pos_ + (all ? 3 : 2));
            return std::nullopt;
        }
        if (c == '[') return bracket();
        if (is_ascii_digit(c) || (c == decimal_separator() && is_ascii_digit(at(pos_ + 1)))) return numeral();
        if (const auto simple = punctuation(c)) {
            push(Tok::make(*simple), pos_, pos_ + 1);
            return std::nullopt;
        }
        if (operator_token()) return std::nullopt;
        if (static_cast<unsigned char>(c) < 0x80 && is_word_char(static_cast<char32_t>(c))) return word();
        std::size_t next = pos_;
        const char32_t cp = orlith_core::utf8::decode(text_, next);
        if (is_word_char(cp)) return word();
        std::string shown;
        orlith_core::utf8::encode(cp, shown);
        return fail("unexpected character `" + shown + "`", pos_);
    }

    static bool trim_operand_start(char c) noexcept { return c == '$' || is_ascii_letter(c) || is_ascii_digit(c); }

    std::optional<ParseError> space() {
        std::size_t end = pos_;
        while (has(end) && (text_[end] == ' ' || text_[end] == '\t' || text_[end] == '\n' || text_[end] == '\r')) ++end;
        push(Tok::make(Tok::Space), pos_, end);
        return std::nullopt;
    }

    // Reads a literal closed by `quote`, where a doubled quote stands for one. Gives
    // the position after the closing quote, or nothing when the text ends first.
    std::optional<std::size_t> read_quoted(char quote, std::string& out) const {
        std::size_t i = pos_ + 1;
        while (has(i)) {
            if (text_[i] == quote) {
                if (at(i + 1) != quote) return i + 1;
                out += quote;
                i += 2;
            } else {
                out += text_[i++];
            }
        }
        return std::nullopt;
    }

    std::optional<ParseError> quoted_text() {
        std::string value;
        const auto end = read_quoted('"', value);
        if (!end) return fail("unterminated text", pos_);
        push(Tok::make_text(std::move(value)), pos_, *end);
        return std::nullopt;
    }

    std::optional<ParseError> number_sign() {
        if (!tokens_.empty() && tokens_.back().tok.kind == Tok::Word && tokens_.back().end == pos_) {
            push(Tok::make_op("#"), pos_, pos_ + 1);
            return std::nullopt;
        }
        for (CellError::Kind kind : LITERAL_ERRORS) {
            const std::string_view literal = CellError(kind).literal();
            if (orlith_core::utf8::eq_ignore_ascii_case(text_.substr(pos_, literal.size()), literal)) {
                push(Tok::make_error(kind), pos_, pos_ + literal.size());
                return std::nullopt;
            }
        }
        return fail("unknown error literal", pos_);
    }

    std::optional<ParseError> quoted_sheet() {
        std::string name;
        const auto close = read_quoted('\'', name);
        if (!close) return fail("unterminated sheet name", pos_);
        if (at(*close) != '!') return fail("expected ! after sheet name", *close);
        const std::size_t colon = name.find(':');
        if (colon == std::string::npos) {
            push(Tok::make_sheet(std::move(name)), pos_, *close + 1);
        } else {
            push(Tok::make_sheet(name.substr(0, colon), name.substr(colon + 1)), pos_, *close + 1);
        }
        return std::nullopt;
    }

    std::optional<ParseError> bracket() {
        int depth = 0;
        std::size_t i = pos_;
        while (has(i)) {
            const char c = text_[i];
            if (c == '\'') {
                i += 2;  // the next character is plain text
                continue;
            }
            if (c == '[') ++depth;
            if (c == ']' && --depth == 0) {
                push(Tok::make_struct(std::string(text_.substr(pos_ + 1, i - pos_ - 1))), pos_, i + 1);
                return std::nullopt;
            }
            ++i;
        }
        return fail("unbalanced [", pos_);
    }

    std::optional<ParseError> numeral() {
        std::size_t i = pos_;
        while (is_ascii_digit(at(i))) ++i;
        if (i > pos_ && is_row_number_end(i)) {
            push(Tok::make_word(std::string(text_.substr(pos_, i - pos_))), pos_, i);
            return std::nullopt;
        }
        if (at(i) == decimal_separator()) {
            ++i;
            while (is_ascii_digit(at(i))) ++i;
        }
        if (at(i) == 'e' || at(i) == 'E') {
            std::size_t k = i + 1;
            if (at(k) == '+' || at(k) == '-') ++k;
            if (is_ascii_digit(at(k))) {
                while (is_ascii_digit(at(k))) ++k;
                i = k;
            }
        }
        const std::string_view written = text_.substr(pos_, i - pos_);
        std::string plain(written);
        if (locale_)
            for (char& ch : plain)
                if (ch == ',') ch = '.';
        const auto value = detail::read_decimal(plain);
        if (!value) return fail("bad number `" + detail::excerpt(written) + "`", pos_);
        push(Tok::make_number(*value), pos_, i);
        return std::nullopt;
    }

    // After a digit run: ":" (or ".:"), then an optional ".", an optional "$" and a digit.
    bool is_row_number_end(std::size_t i) const noexcept {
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

    std::optional<Tok::Kind> punctuation(char c) {
        switch (c) {
            case '(': return Tok::LParen;
            case ')': return Tok::RParen;
            case '{': ++brace_depth_; return Tok::LBrace;
            case '}':
                if (brace_depth_ > 0) --brace_depth_;
                return Tok::RBrace;
            default: break;
        }
        if (locale_) {
            if (in_braces() && c == '\\') return Tok::Comma;
            if (c == ';') return in_braces() ? Tok::Semicolon : Tok::Comma;
        } else {
            if (c == ',') return Tok::Comma;
            if (c == ';') return Tok::Semicolon;
        }
        return std::nullopt;
    }

    bool operator_token() {
        const char c = text_[pos_];
        switch (c) {
            case '%': case '&': case '*': case '+': case '-': case '/': case '^': case '@': case '=':
                push(Tok::make_op(std::string_view(&text_[pos_], 1)), pos_, pos_ + 1);
                return true;
            case '<':
                if (at(pos_ + 1) == '=' || at(pos_ + 1) == '>') {
                    push(Tok::make_op(text_.substr(pos_, 2)), pos_, pos_ + 2);
                } else {
                    push(Tok::make_op("<"), pos_, pos_ + 1);
                }
                return true;
            case '>':
                if (at(pos_ + 1) == '=') {
                    push(Tok::make_op(">="), pos_, pos_ + 2);
                } else {
                    push(Tok::make_op(">"), pos_, pos_ + 1);
                }
                return true;
            case ':':
                if (at(pos_ + 1) == '.' && has(pos_ + 2) && trim_operand_start(text_[pos_ + 2])) {
                    push(Tok::make_trim(ast::TrimMode::Trailing), pos_, pos_ + 2);
                } else {
                    push(Tok::make(Tok::Colon), pos_, pos_ + 1);
                }
                return true;
            default: return false;
        }
    }

    // The end of the run of word characters starting at i.
    std::size_t word_run(std::size_t i) const noexcept {
        while (has(i)) {
            const char c = text_[i];
            // Most formulas are ASCII: skip decoding for single-byte characters.
            if (static_cast<unsigned char>(c) < 0x80) {
                if (stops_word(static_cast<char32_t>(c)) || !is_word_char(static_cast<char32_t>(c))) break;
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

    std::optional<ParseError> word() {
        const std::size_t end = word_run(pos_);
        const std::string_view w = text_.substr(pos_, end - pos_);
        const char after = at(end);
        if (after == ':') {
            const std::size_t end2 = word_run(end + 1);
            if (end2 > end + 1 && at(end2) == '!') {
                push(Tok::make_sheet(std::string(w), std::string(text_.substr(end + 1, end2 - end - 1))), pos_, end2 + 1);
                return std::nullopt;
            }
        }
        if (after == '!') {
            push(Tok::make_sheet(std::string(w)), pos_, end + 1);
            return std::nullopt;
        }
        if (after == '(') {
            push(Tok::make_func(std::string(w)), pos_, end + 1);
            return std::nullopt;
        }
        if (after != '[') {
            if (orlith_core::utf8::eq_ignore_ascii_case(w, "true") || orlith_core::utf8::eq_ignore_ascii_case(w, "false")) {
                push(Tok::make_bool(w.size() == 4), pos_, end);
                return std::nullopt;
            }
        }
        if (w.size() >= 2 && w.back() == '.' && after == ':' && is_range_end(w.substr(0, w.size() - 1))) {
            push(Tok::make_word(std::string(w.substr(0, w.size() - 1))), pos_, end - 1);
            return std::nullopt;
        }
        push(Tok::make_word(std::string(w)), pos_, end);
        return std::nullopt;
    }

    std::string_view text_;
    bool locale_;
    std::size_t pos_ = 0;
    int brace_depth_ = 0;
    std::vector<Token> tokens_;
};

}  // namespace

bool is_word_char(char32_t c) noexcept {
    if (c < 0x80) {
        const char a = static_cast<char>(c);
        return is_ascii_letter(a) || is_ascii_digit(a) || a == '$' || a == '.' || a == '?' || a == '\\' || a == '_';
    }
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
    const auto category = u_charType(static_cast<UChar32>(c));
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

bool is_range_end(std::string_view text) noexcept {
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    std::size_t letters = 0;
    while (letters < text.size() && is_ascii_letter(text[letters])) ++letters;
    if (letters > 3) return false;
    std::string_view rest = text.substr(letters);
    if (letters == 0) return !rest.empty() && std::all_of(rest.begin(), rest.end(), is_ascii_digit);
    if (rest.empty()) return true;
    if (rest.front() == '$') rest.remove_prefix(1);
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), is_ascii_digit);
}

Parsed<std::vector<Token>> tokenize_locale(std::string_view text, bool locale) {
    return Lexer(text, locale).run();
}

}  // namespace orlith_formula::lexer
