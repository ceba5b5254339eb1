/*
 * Cuts one section's text into tokens, from left to right. Tokenizer::step looks at the byte at
 * pos_ and either handles it or passes it to a helper; each path moves pos_ forward, which is what
 * ends the loop in run. Tokens and the currency flag gather in raw_, and literal text goes through
 * push_lit, so neighbouring pieces join. Malformed input is never an error: it turns into literal
 * text or is dropped.
 */
#include "code_text.h"
#include "orlith_core/utf8.h"

namespace orlith_numfmt::parse {

namespace detail {

bool is_currency_symbol(char32_t c) noexcept {
    switch (c) {
        case U'$': case U'\u00A2': case U'\u00A3': case U'\u00A5': case U'\u0E3F': case U'\u20A9':
        case U'\u20AA': case U'\u20AB': case U'\u20AC': case U'\u20B9': case U'\u20BD':
            return true;
        default:
            return false;
    }
}

bool holds_currency_symbol(std::string_view text) noexcept {
    for (std::size_t pos = 0; pos < text.size();) {
        // decode moves pos on, which is why the loop header has no step.
        if (is_currency_symbol(orlith_core::utf8::decode(text, pos))) return true;
    }
    return false;
}

}  // namespace detail

namespace {

namespace utf8 = orlith_core::utf8;
using detail::capped_count;

class Tokenizer {
public:
    // Keeps only a view, so the text must outlive the Tokenizer.
    explicit Tokenizer(std::string_view text) : s_(text) {}

    Raw run() {
        while (pos_ < s_.size()) step();
        // Moves the result out, so run is good for one call.
        return std::move(raw_);
    }

private:
    // Gives a null character past the end, so lookahead needs no bounds check of its own.
    char lower_at(std::size_t i) const { return i < s_.size() ? utf8::ascii_lower(s_[i]) : '\0'; }
    bool sign_at(std::size_t i) const { return i < s_.size() && (s_[i] == '+' || s_[i] == '-'); }
    bool word_at(std::size_t i, std::string_view lower_word) const {
        // The length test comes first because substr throws when i is past the end.
        return i + lower_word.size() <= s_.size() && utf8::eq_ignore_ascii_case(s_.substr(i, lower_word.size()), lower_word);
    }

    // The next code point as text, advancing past it.
    std::string_view take_char() {
        const std::size_t start = pos_;
        utf8::decode(s_, pos_);
        return s_.substr(start, pos_ - start);
    }

    void literal(std::string_view text) { push_lit(raw_.toks, text); }
    void push(Tok tok) { raw_.toks.push_back(std::move(tok)); }

    // Branches on a single byte. The bytes of a multi-byte UTF-8 character match no case, so such
    // a character reaches the last branch, where take_char reads it whole.
    void step() {
        const char c = s_[pos_];
        const char lc = utf8::ascii_lower(c);
        switch (c) {
            case '"': return quoted();
            case '0': case '#': case '?': ++pos_; return push(Tok::digit(c));
            case '.': ++pos_; return push(Tok::of(Tok::Point));
            case ',': ++pos_; return push(Tok::of(Tok::Comma));
            case '%': ++pos_; return push(Tok::of(Tok::Percent));
            case '@': ++pos_; return push(Tok::of(Tok::At));
            case '/': return slash();
            case '*':
                ++pos_;
                // decode also steps over the fill character. A * at the very end adds no token.
                if (pos_ < s_.size()) push(Tok::fill(utf8::decode(s_, pos_)));
                return;
            case '_':
                ++pos_;
                if (pos_ < s_.size()) {
                    // The character after _ is skipped whatever it is, and one space stands for
                    // its width: _) gives a single space.
                    take_char();
                    literal(" ");
                }
                return;
            case '\\':
                ++pos_;
                if (pos_ < s_.size()) {
                    // Taken whole and as a literal, so \0 shows a 0 instead of becoming a
                    // placeholder. A currency symbol counts even when escaped.
                    const std::string_view ch = take_char();
                    if (detail::holds_currency_symbol(ch)) raw_.currency = true;
                    literal(ch);
                }
                return;
            case '[': return bracket();
            default: break;
        }
        // Must come before the date letters, or the e of 0.00E+00 would be read as a year.
        if (lc == 'e' && sign_at(pos_ + 1)) {
            push(Tok::exp(c == 'E', s_[pos_ + 1] == '+'));
            pos_ += 2;
        } else if (lc == 'g' && word_at(pos_, "general")) {
            push(Tok::of(Tok::General));
            pos_ += 7;
        } else if (lc == 'a' && lower_at(pos_ + 1) == '/' && lower_at(pos_ + 2) == 'p') {
            // Both letters are kept as typed, so A/p stays mixed case.
            push(Tok::date_part(DatePart{DatePart::AP, 0, c, s_[pos_ + 2]}));
            pos_ += 3;
        } else if (lc == 'a' && word_at(pos_ + 1, "m/pm")) {
            push(Tok::date_part(DatePart{DatePart::AmPm}));
            pos_ += 5;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's' || lc == 'e') {
            date_run(lc);
        } else {
            // Anything else is literal, including a g or an a that starts no known word and the
            // digits 1 to 9 outside a denominator.
            const std::string_view ch = take_char();
            if (detail::holds_currency_symbol(ch)) raw_.currency = true;
            literal(ch);
        }
    }

    void quoted() {
        const std::size_t close = s_.find('"', pos_ + 1);
        // An unclosed quote takes the rest of the section. A backslash has no special meaning
        // inside quotes.
        const std::string_view text = s_.substr(pos_ + 1, close == std::string_view::npos ? std::string_view::npos : close - pos_ - 1);
        if (detail::holds_currency_symbol(text)) raw_.currency = true;
        literal(text);
        pos_ = close == std::string_view::npos ? s_.size() : close + 1;
    }

    void slash() {
        push(Tok::of(Tok::Slash));
        ++pos_;
        // Only a number starting with 1 to 9 is a fixed denominator: /16 gives Slash and Denom 16,
        // while in /0 the zero is left to become a placeholder.
        if (pos_ < s_.size() && s_[pos_] >= '1' && s_[pos_] <= '9') {
            std::size_t end = pos_;
            while (end < s_.size() && s_[end] >= '0' && s_[end] <= '9') ++end;
            push(Tok::denom(std::string(s_.substr(pos_, end - pos_))));
            pos_ = end;
        }
    }

    void bracket() {
        const std::size_t close = s_.find(']', pos_ + 1);
        if (close == std::string_view::npos) {
            ++pos_;
            // Only the bracket itself becomes literal; what follows is tokenized as usual.
            return literal("[");
        }
        detail::read_bracket(s_.substr(pos_ + 1, close - pos_ - 1), raw_);
        pos_ = close + 1;
    }

    // A run of one date letter in any case; an e directly before a sign ends the
    // run, being an exponent marker.
    void date_run(char letter) {
        std::size_t end = pos_ + 1;
        while (lower_at(end) == letter && !(letter == 'e' && sign_at(end + 1))) ++end;
        const std::size_t n = end - pos_;
        pos_ = end;
        switch (letter) {
            case 'y': return push(Tok::date_part({DatePart::Year, capped_count(n)}));
            // The run's length is ignored: e and eee both mean a four-digit year.
            case 'e': return push(Tok::date_part({DatePart::Year, 4}));
            case 'm': return push(Tok::date_part({DatePart::Month, capped_count(n)}));
            case 'd': return push(Tok::date_part({DatePart::Day, capped_count(n)}));
            case 'h': return push(Tok::date_part({DatePart::Hour, capped_count(n)}));
            default: return push(Tok::date_part({DatePart::Second, capped_count(n)}));
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    Raw raw_;
};

}  // namespace

Raw tokenize(std::string_view section_text) { return Tokenizer(section_text).run(); }

}  // namespace orlith_numfmt::parse
