#include "orlith_functions/text/regex_syntax.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include "orlith_functions/text/helpers.h"

namespace orlith_functions::text {
namespace {

// Word characters: letters, marks, decimal digits and connector punctuation.
constexpr std::string_view WORD = "\\p{L}\\p{M}\\p{Nd}\\p{Pc}";

// The ranges of an ICU set as class items, "\x{..}-\x{..}"; surrogates left out.
std::string class_items(const char16_t* set_pattern) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet set(icu::UnicodeString(set_pattern), status);
    set.remove(0xD800, 0xDFFF);
    std::string out;
    char buf[32];
    for (int32_t i = 0; U_SUCCESS(status) && i < set.getRangeCount(); ++i) {
        const auto lo = static_cast<unsigned>(set.getRangeStart(i));
        const auto hi = static_cast<unsigned>(set.getRangeEnd(i));
        const int n = lo == hi ? std::snprintf(buf, sizeof buf, "\\x{%X}", lo)
                               : std::snprintf(buf, sizeof buf, "\\x{%X}-\\x{%X}", lo, hi);
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// The White_Space characters, and the complements RE2 cannot write inside a class.
struct UnicodeItems {
    std::string space = class_items(u"[:White_Space:]");
    std::string not_space = class_items(u"[:^White_Space:]");
    std::string not_word = class_items(u"[^\\p{L}\\p{M}\\p{Nd}\\p{Pc}]");
};

const UnicodeItems& unicode_items() {
    static const UnicodeItems items;
    return items;
}

// \d \D \w \W \s \S as RE2 syntax, outside a class or as items inside one.
std::string perl_class(char letter, bool in_class) {
    const UnicodeItems& u = unicode_items();
    switch (letter) {
    case 'd': return "\\p{Nd}";
    case 'D': return "\\P{Nd}";
    case 'w': return in_class ? std::string(WORD) : "[" + std::string(WORD) + "]";
    case 'W': return in_class ? u.not_word : "[^" + std::string(WORD) + "]";
    case 's': return in_class ? u.space : "[" + u.space + "]";
    default: return in_class ? u.not_space : "[^" + u.space + "]";
    }
}

bool is_perl_class(char c) { return std::string_view("dDwWsS").find(c) != std::string_view::npos; }

// The length of an escape that starts at p[i] == '\\': "\p{..}" and "\x{..}" whole.
std::size_t escape_length(std::string_view p, std::size_t i) {
    if (i + 1 >= p.size()) return 1;
    const char e = p[i + 1];
    if ((e == 'p' || e == 'P' || e == 'x') && i + 2 < p.size() && p[i + 2] == '{') {
        const std::size_t close = p.find('}', i + 3);
        return close == std::string_view::npos ? p.size() - i : close + 1 - i;
    }
    return 2;
}

// The length of a counted repetition "{n}", "{n,}" or "{n,m}" at p[i] == '{'; 0 when
// the brace is a literal.
std::size_t counted_length(std::string_view p, std::size_t i) {
    std::size_t j = i + 1;
    const std::size_t first = j;
    while (j < p.size() && is_ascii_digit(p[j])) ++j;
    if (j == first) return 0;
    if (j < p.size() && p[j] == ',') {
        ++j;
        while (j < p.size() && is_ascii_digit(p[j])) ++j;
    }
    return j < p.size() && p[j] == '}' ? j + 1 - i : 0;
}

// Copies the class that starts at p[i] == '['; the index after it, or none when it
// holds a set operation or a nested class.
std::optional<std::size_t> copy_class(std::string_view p, std::size_t i, std::string& out) {
    out += '[';
    std::size_t j = i + 1;
    if (j < p.size() && p[j] == '^') out += p[j++];
    bool first = true;
    std::string written;  // the perl classes already in this class, each written once
    while (j < p.size()) {
        const char c = p[j];
        if (c == ']' && !first) {
            out += c;
            return j + 1;
        }
        first = false;
        if (c == '[') {
            if (p.substr(j, 2) != "[:") return std::nullopt;
            const std::size_t close = p.find(":]", j + 2);
            if (close == std::string_view::npos) return std::nullopt;
            out.append(p.substr(j, close + 2 - j));
            j = close + 2;
        } else if (c == '\\' && j + 1 < p.size() && is_perl_class(p[j + 1])) {
            if (written.find(p[j + 1]) == std::string::npos) out += perl_class(p[j + 1], true);
            written += p[j + 1];
            j += 2;
        } else if (c == '\\') {
            const std::size_t n = escape_length(p, j);
            out.append(p.substr(j, n));
            j += n;
        } else if ((c == '&' || c == '-' || c == '~') && j + 1 < p.size() && p[j + 1] == c) {
            return std::nullopt;
        } else {
            out += c;
            ++j;
        }
    }
    return j;  // unterminated: RE2 reports it
}

}  // namespace

std::optional<std::string> translate_pattern(std::string_view p) {
    std::string out;
    out.reserve(p.size());
    // Nesting: an atom is 0, a group or class one more than what it holds, a
    // repetition one more than what it repeats.
    std::vector<int> outer;  // the nesting reached in each enclosing group so far
    int inner = 0;           // the nesting reached in the current group so far
    int last = -1;           // the nesting of the item a repetition would apply to
    auto item = [&](int nesting) {
        last = nesting;
        inner = std::max(inner, nesting);
        return nesting <= MAX_NESTING;
    };
    std::size_t i = 0;
    while (i < p.size()) {
        if (out.size() > MAX_REWRITTEN_BYTES) return std::nullopt;
        const char c = p[i];
        if (c == '\\' && p.substr(i, 2) == "\\Q") {
            const std::size_t end = p.find("\\E", i + 2);
            const std::size_t n = end == std::string_view::npos ? p.size() - i : end + 2 - i;
            out.append(p.substr(i, n));
            i += n;
            item(0);
        } else if (c == '\\' && i + 1 < p.size() && is_perl_class(p[i + 1])) {
            out += perl_class(p[i + 1], false);
            i += 2;
            item(1);
        } else if (c == '\\') {
            const std::size_t n = escape_length(p, i);
            out.append(p.substr(i, n));
            i += n;
            item(0);
        } else if (c == '[') {
            const std::optional<std::size_t> end = copy_class(p, i, out);
            if (!end) return std::nullopt;
            i = *end;
            item(1);
        } else if (c == '(') {
            const bool named = p.substr(i, 3) == "(?<" && i + 3 < p.size() && p[i + 3] != '=' && p[i + 3] != '!';
            out += named ? "(?P<" : "(";
            i += named ? 3 : 1;
            outer.push_back(inner);
            if (outer.size() > MAX_NESTING) return std::nullopt;
            inner = 0;
            last = -1;
        } else if (c == ')' && !outer.empty()) {
            out += c;
            ++i;
            const int group = inner + 1;
            inner = outer.back();
            outer.pop_back();
            if (!item(group)) return std::nullopt;
        } else if (c == '*' || c == '+' || c == '?' || (c == '{' && counted_length(p, i) > 0)) {
            std::size_t n = c == '{' ? counted_length(p, i) : 1;
            if (i + n < p.size() && p[i + n] == '?') ++n;  // lazy
            out.append(p.substr(i, n));
            i += n;
            if (last >= 0 && !item(last + 1)) return std::nullopt;
        } else {
            out += c;
            ++i;
            if (c == '|')
                last = -1;
            else
                item(0);
        }
    }
    if (out.size() > MAX_REWRITTEN_BYTES) return std::nullopt;
    return out;
}

}  // namespace orlith_functions::text
