/*
 * Reads a tab-separated catalogue of translated texts into rows and refuses the whole file at the
 * first fault, naming the line where there is one. read splits the text into lines and cells,
 * unescapes them, and uses holds to check that a language may have text for the row's group. After
 * the last row it compares the number of keys in each group with the expected sizes. code_points
 * stands apart from this: it decodes UTF-8 strictly into code points.
 */
#include "catalogue_file.h"

#include <optional>
#include <unordered_set>

namespace orlith_ui::i18n::catalogue {
namespace {

using orlith_core::fail;

constexpr std::string_view HEADER = "# key\tgroup\tes\tzh\tja\tko\tru\tpt\tde\tcs\tfr\tsr";
// The key and the group come before the language columns.
constexpr std::size_t COLUMNS = 2 + LANGUAGES.size();

// "\n" stands for a line feed and "\\" for a backslash; any other escape, and a
// control character, is a fault of the file.
std::optional<std::string> unescape(std::string_view cell) {
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and all
        // non-ASCII text would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        if (c != '\\') {
            text += c;
            continue;
        }
        // Steps to the escaped character; a backslash that ends the cell has none.
        if (++i == cell.size()) return std::nullopt;
        if (cell[i] == 'n') {
            text += '\n';
        } else if (cell[i] == '\\') {
            text += '\\';
        } else {
            return std::nullopt;
        }
    }
    return text;
}

// Empty parts are kept, so "a", two tabs and "b" give three parts. The result always has at least
// one part, which makes front() valid for the caller.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = line.find(separator);
        parts.push_back(line.substr(0, end));
        if (end == std::string_view::npos) return parts;
        line.remove_prefix(end + 1);
    }
}

}  // namespace

// Tells whether a language's table has texts for a group. Group 1 is held whatever the language
// index, since its case does not look at the code; group 4, for example, is held by "es" and "pt"
// only.
bool holds(std::size_t group, std::size_t language) noexcept {
    const std::string_view code = language < LANGUAGES.size() ? LANGUAGES[language] : "";
    switch (group) {
        case 1: return true;
        case 2: return code == "pt" || code == "cs";
        case 3: return code == "pt";
        case 4: return code == "es" || code == "pt";
        case 5: return code == "es";
        default: return false;
    }
}

orlith_core::Result<std::vector<Row>> read(std::string_view text) {
    if (text.empty() || text.back() != '\n') return fail("the catalogue does not end with a line feed");
    // Otherwise the split would end in an empty line, which would fail the cell count. An empty
    // line further up does fail it.
    text.remove_suffix(1);
    const std::vector<std::string_view> lines = split(text, '\n');
    if (lines.front() != HEADER) return fail("the catalogue's first line is not its header");

    std::vector<Row> rows;
    std::unordered_set<std::string> seen;
    std::array<std::size_t, GROUPS> sizes{};
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string at = "line " + std::to_string(n + 1) + ": ";
        const std::vector<std::string_view> cells = split(lines[n], '\t');
        if (cells.size() != COLUMNS) return fail(at + "expected " + std::to_string(COLUMNS) + " cells");
        Row row;
        const std::optional<std::string> key = unescape(cells[0]);
        if (!key || key->empty()) return fail(at + "the key is empty or badly escaped");
        row.key = *key;
        // Exactly one digit is accepted, so "12" and "05" are refused and the subtraction below
        // gives 1 to 5.
        if (cells[1].size() != 1 || cells[1][0] < '1' || cells[1][0] > '5')
            return fail(at + "the group is not 1 to 5");
        row.group = static_cast<std::size_t>(cells[1][0] - '0');
        for (std::size_t language = 0; language < LANGUAGES.size(); ++language) {
            const std::optional<std::string> cell = unescape(cells[2 + language]);
            if (!cell) return fail(at + "the " + std::string(LANGUAGES[language]) + " text is badly escaped");
            // Only text in the wrong place is a fault; an empty cell is accepted for any language.
            if (!cell->empty() && !holds(row.group, language))
                return fail(at + "\"" + row.key + "\" has " + std::string(LANGUAGES[language]) +
                            " text, but that table does not hold its group");
            row.texts[language] = *cell;
        }
        // Keys are compared after unescaping, across all groups.
        if (!seen.insert(row.key).second) return fail(at + "\"" + row.key + "\" is given twice");
        ++sizes[row.group - 1];
        rows.push_back(std::move(row));
    }
    // Catches rows lost or added by mistake; the first group that differs is reported.
    for (std::size_t g = 0; g < GROUPS; ++g)
        if (sizes[g] != GROUP_SIZES[g])
            return fail("group " + std::to_string(g + 1) + " has " + std::to_string(sizes[g]) + " keys, not " +
                        std::to_string(GROUP_SIZES[g]));
    return rows;
}

// None at the first fault, with no partial result. Empty text gives an empty string, not none.
std::optional<std::u32string> code_points(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Lead bytes 0x80 to 0xC1 and those from 0xF5 up get length 0: they are continuation
        // bytes, or could only begin an overlong form or a value past the limit.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5                 ? 4
                                                                                 : 0;
        // Checked before the inner loop, which would otherwise read past the end of a cut-off
        // sequence.
        if (length == 0 || text.size() - at < length) return std::nullopt;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2 to 4. For C3 A9
        // that gives 3, and adding the six bits 0x29 gives 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        // E0 80 80 decodes to 0, below the 0x800 that three bytes need; ED A0 80 gives the
        // surrogate 0xD800; F4 90 80 80 gives 0x110000, one past the end.
        if (c < SMALLEST[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return std::nullopt;
        out += c;
        at += length;
    }
    return out;
}

}  // namespace orlith_ui::i18n::catalogue
