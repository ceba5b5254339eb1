// Turns the catalogue into one ordered table per language (a C++ source).
// A catalogue that does not read fails the build with the reason.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "catalogue_file.h"
#include "i18n/table.h"

namespace {

namespace catalogue = orlith_ui::i18n::catalogue;

// Where the CJK blocks begin: characters from here on are baked only where a
// table uses them.
constexpr char32_t WIDE_FROM = 0x2E80;

// Quotes a text as a C++ string literal for the generated source. Only quotes, backslashes and
// newlines are escaped, so `a"b` becomes `"a\"b"`; other bytes, including those of multi-byte
// UTF-8 characters, pass through unchanged.
std::string literal(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The glyphs the interface draws come from 16-bit characters: a text outside
// the Basic Multilingual Plane, or not UTF-8 at all, cannot be shown.
bool drawable(std::string_view text, std::set<char32_t>& wide) {
    const std::optional<std::u32string> points = catalogue::code_points(text);
    if (!points) return false;
    for (const char32_t c : *points) {
        // This limit also lets `main` write the collected characters as `std::uint16_t` values: a
        // larger constant in the braces would be a narrowing error in the generated source.
        if (c > 0xFFFF) return false;
        // The set keeps one copy of each character, in ascending order: U+4E2D is collected,
        // U+00E9 is not.
        if (c >= WIDE_FROM) wide.insert(c);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_tables CATALOGUE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // `rows` owns the strings that the views in `entries` and `templates` point into, so it must
    // stay alive and unchanged until the output is composed.
    const auto rows = catalogue::read(text.str());
    // A failed open leaves `in` in a failed state, which is tested here after the parse;
    // `rows.error()` is asked for only when the parse itself failed.
    if (!in || !rows) {
        std::cerr << argv[1] << ": " << (rows ? std::string("cannot be read") : rows.error()) << '\n';
        return 1;
    }

    std::array<std::set<char32_t>, catalogue::LANGUAGES.size()> wide;
    for (const catalogue::Row& row : *rows) {
        // Wide characters of the English key are dropped: only the translations decide what a
        // language's `WIDE` array holds.
        std::set<char32_t> unused;
        bool ok = drawable(row.key, unused);
        for (std::size_t language = 0; language < catalogue::LANGUAGES.size(); ++language)
            ok = ok && drawable(row.texts[language], wide[language]);
        if (!ok) {
            std::cerr << argv[1] << ": \"" << row.key << "\" has a text that is not UTF-8 or reaches past U+FFFF\n";
            return 1;
        }
    }

    // The source is composed in memory, and the output file is opened only once every row has
    // passed, so a rejected catalogue leaves an earlier output untouched.
    std::ostringstream out;
    out << "// Made from libs/ui/i18n/catalogue.tsv at build time: edit that file.\n"
           "#include \"i18n/table.h\"\n\n";
    for (std::size_t language = 0; language < catalogue::LANGUAGES.size(); ++language) {
        std::vector<std::pair<std::string_view, std::string_view>> entries;
        for (const catalogue::Row& row : *rows)
            if (!row.texts[language].empty()) entries.emplace_back(row.key, row.texts[language]);
        // The order must agree with `strictly_ordered`, which the generated `static_assert`
        // applies to the table; equal keys cannot occur because `read` refuses a key given twice.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return orlith_ui::i18n::key_less(a.first, b.first); });
        const std::string_view code = catalogue::LANGUAGES[language];
        // The language code becomes a namespace name, so each entry of `LANGUAGES` must be a valid
        // C++ identifier.
        out << "namespace orlith_ui::i18n::" << code << " {\nnamespace {\n\n"
            << "constexpr std::array<Entry, " << entries.size() << "> TABLE = {{\n";
        for (const auto& [key, translation] : entries)
            out << "    {" << literal(key) << ", " << literal(translation) << "},\n";
        out << "}};\nstatic_assert(strictly_ordered(TABLE));\n"
            << "constexpr std::array<std::uint16_t, " << wide[language].size() << "> WIDE = {";
        // The cast makes the stream print a decimal number: U+4E2D comes out as 20013.
        for (const char32_t c : wide[language]) out << static_cast<std::uint32_t>(c) << ", ";
        out << "};\n\n}  // namespace\n\n"
            << "std::optional<std::string_view> translate(std::string_view text) noexcept { return find(TABLE, text); }\n"
            << "std::span<const std::uint16_t> wide_characters() noexcept { return WIDE; }\n\n"
            << "}  // namespace orlith_ui::i18n::" << code << "\n\n";
    }
    // Keys with a `{` are listed once for all languages, in catalogue order, whether or not they
    // have translations.
    std::vector<std::string_view> templates;
    for (const catalogue::Row& row : *rows)
        if (row.key.find('{') != std::string::npos) templates.push_back(row.key);
    out << "namespace orlith_ui::i18n {\nnamespace {\n\n"
        << "constexpr std::array<std::string_view, " << templates.size() << "> TEMPLATES = {\n";
    for (const std::string_view key : templates) out << "    " << literal(key) << ",\n";
    out << "};\n\n}  // namespace\n\n"
        << "std::span<const std::string_view> templates() noexcept { return TEMPLATES; }\n\n"
        << "}  // namespace orlith_ui::i18n\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    // Flushing before the test brings out errors still held in the buffer; a file that could not
    // be opened fails here too.
    if (!file.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
