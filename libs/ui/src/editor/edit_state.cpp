/*
 * Holds the editing logic of an open cell entry: whether it is a formula, whether a click may put
 * a reference at the caret, which call the caret is in and which function names to suggest. The
 * caret counts characters while the text is cut in bytes, so work at the caret converts it first
 * and converts back after a change. The last inserted reference is remembered as a byte span,
 * which lets the next one replace it while the caret is still at its end. Methods that move the
 * caret raise caret_changed, so the widget can place it again.
 */
#include "orlith_ui/editor/edit_state.h"

#include <algorithm>
#include <limits>

#include "orlith_core/utf8.h"

namespace orlith_ui::editor {

namespace {

using orlith_core::utf8::decode;

constexpr std::size_t MAX_SUGGESTIONS = 12;

bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// ASCII letters and digits, "_" and "."; nothing beyond ASCII.
bool is_name_char(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_ascii_digit(c) || c == '_' || c == '.';
}

// The byte offset of a caret counted in characters; past the last character is the end.
std::size_t byte_offset(std::string_view text, std::uint32_t caret) noexcept {
    std::size_t pos = 0;
    for (std::uint32_t i = 0; i < caret && pos < text.size(); ++i) decode(text, pos);
    return pos;
}

// Decodes from the start, so an offset inside a character or past the end of the text gives false.
bool on_boundary(std::string_view text, std::size_t offset) noexcept {
    std::size_t pos = 0;
    while (pos < offset && pos < text.size()) decode(text, pos);
    return pos == offset;
}

// A count beyond the 32-bit range of the caret is held at its maximum instead of wrapping.
std::uint32_t chars_before(std::string_view text, std::size_t end) noexcept {
    const std::size_t count = orlith_core::utf8::count_chars(text.substr(0, end));
    return static_cast<std::uint32_t>(std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

// The start of the run of name characters that ends at `end`; name characters are
// ASCII, so the bytes can be read backwards.
std::size_t name_start(std::string_view text, std::size_t end) noexcept {
    std::size_t start = end;
    while (start > 0 && is_name_char(text[start - 1])) --start;
    return start;
}

// The characters after which a click still points: an operand may follow them.
bool opens_operand(char32_t c) noexcept {
    constexpr std::u32string_view OPENERS = U"&(*+,-/:;<=>^{";
    return OPENERS.find(c) != std::u32string_view::npos;
}

}  // namespace

// A leading "+" or "-" needs something after it, and "-" before a digit is taken as a negative
// number: "-5" is a plain entry, while "-A1" and "+5" are formulas.
bool EditState::is_formula() const noexcept {
    if (text.empty()) return false;
    switch (text.front()) {
        case '=': return true;
        case '+': return text.size() > 1;
        case '-': return text.size() > 1 && !is_ascii_digit(text[1]);
        default: return false;
    }
}

bool EditState::can_point() const noexcept {
    if (!is_formula()) return false;
    const std::size_t at = byte_offset(text, caret);
    // Right after an inserted reference the next click may replace it, although the text before
    // the caret does not end in an operator.
    if (ref_span && ref_span->second == at) return true;
    const std::string_view before = std::string_view(text).substr(0, at);
    std::optional<char32_t> last;
    // Decoded forwards, keeping the last character that is not white space, so "=A1+ " still
    // counts as ending in "+".
    for (std::size_t pos = 0; pos < before.size();) {
        const char32_t c = decode(before, pos);
        if (!orlith_core::utf8::is_white_space(c)) last = c;
    }
    return last && opens_operand(*last);
}

void EditState::insert_ref(std::string_view reference) {
    const std::size_t at = byte_offset(text, caret);
    // With the caret at the end of the last inserted reference, that one is replaced; elsewhere
    // the new one goes in at the caret. In "=A1" with the span 1 to 3, pointing at B2 gives "=B2",
    // not "=A1B2".
    const std::size_t start = ref_span && ref_span->second == at ? ref_span->first : at;
    // The span is a stored value, so a start beyond the caret or inside a character leaves the
    // entry untouched.
    if (start > at || !on_boundary(text, start)) return;
    const std::size_t end = start + reference.size();
    // The span is stored in 32 bits, so a text that would outgrow that range is refused before
    // anything changes.
    if (text.size() - (at - start) + reference.size() > std::numeric_limits<std::uint32_t>::max()) return;
    text.replace(start, at - start, reference);
    ref_span = std::pair{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)};
    caret = chars_before(text, end);
    caret_changed = true;
}

// Reads backwards from the caret to the bracket that opens the enclosing call, counting the
// separators on the way as a zero-based argument index. In "=SUM(A1,MAX(B1,2)," the closing
// bracket raises the depth, so the comma inside MAX is not counted, and the result is SUM with
// index 2.
std::optional<std::pair<std::string, std::uint32_t>> EditState::current_function() const {
    if (!is_formula()) return std::nullopt;
    const char separator = locale == orlith_formula::input::FormulaLocale::Spanish ? ';' : ',';
    // Every character that counts is ASCII, and no byte of a longer character is.
    const std::string_view before = std::string_view(text).substr(0, byte_offset(text, caret));
    int depth = 0;
    bool in_text = false;
    std::uint32_t index = 0;
    for (std::size_t i = before.size(); i > 0; --i) {
        const char c = before[i - 1];
        if (c == '"') {
            // A doubled quote inside a text toggles twice, which leaves the state as it was.
            in_text = !in_text;
        } else if (in_text) {
            continue;
        } else if (c == ')' || c == ']' || c == '}') {
            ++depth;
        } else if (c == '[' || c == '{') {
            --depth;
        } else if (c == '(') {
            if (depth == 0) {
                const std::size_t start = name_start(before, i - 1);
                // A bracket without a name before it only groups, as the second one in "=SUM((A1"
                // does, and the search ends there with no function.
                if (start == i - 1) return std::nullopt;
                return std::pair{orlith_core::utf8::ascii_uppercase(before.substr(start, i - 1 - start)), index};
            }
            --depth;
        } else if (c == separator && depth == 0) {
            ++index;
        }
    }
    return std::nullopt;
}

// Only the typed fragment is upper-cased, so candidates have to come in upper case to match. The
// first matches in the order of the candidates are kept, up to the limit.
void EditState::update_autocomplete(std::span<const std::string> candidates) {
    suggestions.clear();
    if (!is_formula()) return;
    const std::size_t at = byte_offset(text, caret);
    const std::size_t start = name_start(text, at);
    const std::string_view fragment = std::string_view(text).substr(start, at - start);
    if (fragment.empty() || is_ascii_digit(fragment.front())) return;
    const std::string prefix = orlith_core::utf8::ascii_uppercase(fragment);
    for (const std::string& name : candidates) {
        if (suggestions.size() == MAX_SUGGESTIONS) break;
        if (name.starts_with(prefix)) suggestions.push_back(name);
    }
    // A single suggestion equal to the typed name would add nothing, so the list closes. When
    // SUMIF matches beside SUM, both stay.
    if (suggestions.size() == 1 && suggestions.front() == prefix) suggestions.clear();
    // The highlighted row survives a new list where it can: choice 5 becomes 2 when only three
    // suggestions are left.
    choice = std::min<std::uint32_t>(choice, suggestions.empty() ? 0 : static_cast<std::uint32_t>(suggestions.size() - 1));
}

bool EditState::accept_autocomplete() {
    if (choice >= suggestions.size()) return false;
    const std::string chosen = suggestions[choice];
    const std::size_t at = byte_offset(text, caret);
    const std::size_t start = name_start(text, at);
    // The opening bracket goes in with the name, so the caret lands where the first argument
    // starts: "=su" with SUM chosen becomes "=SUM(" with the caret at 5.
    text.replace(start, at - start, chosen + "(");
    caret = chars_before(text, start + chosen.size() + 1);
    suggestions.clear();
    caret_changed = true;
    return true;
}

}  // namespace orlith_ui::editor
