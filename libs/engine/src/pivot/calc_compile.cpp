/*
 * Compiles the formula of a calculated field into a syntax tree and the list of field names it
 * reads. The text is trimmed, copied with each resolved field name replaced by a numbered
 * placeholder, parsed, and then checked for nodes such a formula may not hold. The scan comes
 * before the parse so that a quoted name such as 'Unit Price' reaches the parser as one plain
 * name. Entry k of the name list belongs to placeholder k, and evaluation depends on that pairing.
 */
#include <unicode/uchar.h>

#include <string>

#include "orlith_core/utf8.h"
#include "orlith_engine/pivot/calc.h"
#include "orlith_engine/pivot/name_index.h"
#include "orlith_formula/parser.h"

namespace orlith_engine::pivot_calc {
namespace {

using orlith_core::fail;
using orlith_core::Result;

std::string no_field(std::string_view name) { return "There's no field named '" + std::string(name) + "'."; }

bool is_ascii_letter(char32_t c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// ASCII letters are settled without a Unicode lookup; others, such as é, go by the Alphabetic
// property.
bool is_letter(char32_t c) noexcept {
    return is_ascii_letter(c) || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_alphanumeric(char32_t c) noexcept {
    if (is_letter(c)) return true;
    // The three number types cover more than decimal digits: ² is an "other number", so a field
    // called m² is read as one word.
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// One pass over the formula that copies it to `out`, field names replaced by placeholders.
class Scanner {
public:
    // The scanner keeps only a view of the text, so the caller's string must outlive it. The
    // reserved size is a starting guess, since a placeholder can be longer or shorter than the
    // name it replaces.
    Scanner(std::string_view text, Resolver resolve) : text_(text), resolve_(resolve) { out_.reserve(text.size()); }

    // The failure's message, if any.
    std::optional<std::string> run() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Only an unterminated quote or an unknown quoted name ends the scan early. An
            // unquoted word that names no field is copied, and the check on the parsed tree deals
            // with it.
            std::optional<std::string> failure;
            if (c == '"') {
                failure = text_literal();
            } else if (c == '\'') {
                failure = quoted_name();
            } else if (is_digit(c) || (c == '.' && pos_ + 1 < text_.size() && is_digit(text_[pos_ + 1]))) {
                // Numbers are tried before words; otherwise the e5 in 1e5 would be looked up as a
                // field name.
                number();
            } else if (!word()) {
                copy_char();
            }
            if (failure) return failure;
        }
        return std::nullopt;
    }

    const std::string& out() const noexcept { return out_; }
    // Empties the scanner's list, so it can only be called on an rvalue, as the last use of the
    // scanner.
    std::vector<std::string> take_names() && { return std::move(names_); }

private:
    // Copied whole, doubled quotes included, so field names inside stay as they are.
    std::optional<std::string> text_literal() {
        const std::size_t start = pos_++;
        for (;;) {
            if (pos_ >= text_.size()) return "The formula has an unterminated text value.";
            if (text_[pos_++] != '"') continue;
            // In "a""b" the quote after a is followed by another, so both are skipped and the
            // literal goes on to the quote after b.
            if (pos_ < text_.size() && text_[pos_] == '"') {
                ++pos_;
                continue;
            }
            break;
        }
        out_.append(text_.substr(start, pos_ - start));
        return std::nullopt;
    }

    // Reads a name in single quotes, where a doubled quote stands for one: 'Year''s End' is looked
    // up as Year's End. A name that doesn't resolve fails here, so the quoted sheet in 'My
    // Sheet'!A1 is looked up as a field too.
    std::optional<std::string> quoted_name() {
        std::string name;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) return "The formula has an unterminated field name.";
            const char c = text_[pos_++];
            if (c != '\'') {
                name += c;
            } else if (pos_ < text_.size() && text_[pos_] == '\'') {
                name += '\'';
                ++pos_;
            } else {
                break;
            }
        }
        const auto resolved = resolve_(name);
        if (!resolved) return no_field(name);
        write_field(*resolved);
        return std::nullopt;
    }

    void number() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (is_digit(text_[pos_]) || text_[pos_] == '.')) ++pos_;
        // The exponent is taken only if a digit follows, after an optional sign. So 2E-3 is copied
        // whole, while 2em gives the number 2 and leaves em to be read as a word.
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            std::size_t after = pos_ + 1;
            if (after < text_.size() && (text_[after] == '+' || text_[after] == '-')) ++after;
            if (after < text_.size() && is_digit(text_[after])) {
                pos_ = after;
                while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
            }
        }
        out_.append(text_.substr(start, pos_ - start));
    }

    // A word that starts here, as a function name, a field or itself; false when none starts.
    bool word() {
        std::size_t end = pos_;
        const char32_t first = orlith_core::utf8::decode(text_, end);
        if (first != '_' && !is_letter(first)) return false;
        // `end` moves up to `next` only after the character between them was accepted, so it stops
        // just before the first one that can't belong to the word.
        for (std::size_t next = end; next < text_.size(); end = next) {
            const char32_t c = orlith_core::utf8::decode(text_, next);
            if (c != '_' && c != '.' && !is_alphanumeric(c)) break;
        }
        const std::string_view word = text_.substr(pos_, end - pos_);
        pos_ = end;
        // A word before "(" stays a function name even when a field has the same name. Quoting it,
        // as in 'Sum', still reaches the field.
        if (!calls_function(end)) {
            if (const auto resolved = resolve_(word)) {
                write_field(*resolved);
                return true;
            }
        }
        out_.append(word);
        return true;
    }

    // Whether "(" follows at `at`, past any white space, which stays for the copy.
    bool calls_function(std::size_t at) const noexcept {
        while (at < text_.size()) {
            if (text_[at] == '(') return true;
            // decode advances this local copy of `at`, not the scanner's position, so the white
            // space is still there to be copied.
            if (!orlith_core::utf8::is_white_space(orlith_core::utf8::decode(text_, at))) return false;
        }
        return false;
    }

    void copy_char() {
        const std::size_t start = pos_;
        // Steps over a whole code point, so a character of several bytes isn't split.
        orlith_core::utf8::decode(text_, pos_);
        out_.append(text_.substr(start, pos_ - start));
    }

    void write_field(std::string_view name) {
        // add returns the slot a known name already has, or else the one offered here. In Sales -
        // Cost + Sales, Sales gets 0 and Cost gets 1; the second Sales gets 0 again and the list
        // isn't extended.
        const std::size_t k = slots_.add(name, names_.size());
        if (k == names_.size()) names_.emplace_back(name);
        out_.append(placeholder(k));
    }

    std::string_view text_;
    Resolver resolve_;
    std::size_t pos_ = 0;
    std::string out_;
    std::vector<std::string> names_;
    NameIndex slots_;  // of names_
};

// The first node that a calculated field may not hold, as its message.
std::optional<std::string> refused(const Expr& tree) {
    std::optional<std::string> message;
    tree.walk([&message](const Expr& node) {
        // The walk goes on after a hit, so this keeps the first message from being overwritten by
        // a later node. A name without the placeholder prefix is a word the scan couldn't resolve,
        // and its text goes into the message.
        if (message) return;
        if (node.is(Expr::Kind::Ref) || node.is(Expr::Kind::Struct))
            message = "A calculated field can't refer to cells or tables; use field names.";
        else if (node.is(Expr::Kind::Name) && !node.as_name().starts_with(PLACEHOLDER_PREFIX))
            message = no_field(node.as_name());
    });
    return message;
}

}  // namespace

// Used both where the scanner writes slot k and where evaluation binds it, so the two spellings
// can't drift apart.
std::string placeholder(std::size_t k) { return std::string(PLACEHOLDER_PREFIX) + std::to_string(k); }

Result<Compiled> compile(std::string_view formula, Resolver resolve) {
    std::string_view text = orlith_core::utf8::trim(formula);
    // The leading "=" is optional, and the second trim allows spaces after it. The empty check
    // comes later, so a lone "=" counts as empty.
    if (text.starts_with('=')) text = orlith_core::utf8::trim(text.substr(1));
    if (text.empty()) return fail("The formula is empty.");
    if (text.size() > MAX_FORMULA_BYTES) return fail("The formula is too long.");

    Scanner scanner(text, resolve);
    if (auto failure = scanner.run()) return fail(std::move(*failure));
    auto tree = orlith_formula::parser::parse_syntax(scanner.out());
    if (!tree) return fail("The formula contains an error.");
    if (auto message = refused(*tree)) return fail(std::move(*message));
    return Compiled{std::move(scanner).take_names(), std::move(tree).value()};
}

}  // namespace orlith_engine::pivot_calc
