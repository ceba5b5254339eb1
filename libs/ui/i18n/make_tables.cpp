// Turns the catalogue into one ordered table per language (a C++ source).
// A catalogue that does not read fails the build with the reason.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "catalogue_file.h"
#include "i18n/table.h"

namespace {

namespace catalogue = orlith_ui::i18n::catalogue;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_tables CATALOGUE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto rows = catalogue::read(text.str());
    if (!in || !rows) {
        std::cerr << argv[1] << ": " << (rows ? std::string("cannot be read") : rows.error()) << '\n';
        return 1;
    }

    std::ostringstream out;
    out << "// Made from libs/ui/i18n/catalogue.tsv at build time: edit that file.\n"
           "#include \"i18n/table.h\"\n\n";
    for (std::size_t language = 0; language < catalogue::LANGUAGES.size(); ++language) {
        std::vector<std::pair<std::string_view, std::string_view>> entries;
        for (const catalogue::Row& row : *rows)
            if (!row.texts[language].empty()) entries.emplace_back(row.key, row.texts[language]);
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return orlith_ui::i18n::key_less(a.first, b.first); });
        const std::string_view code = catalogue::LANGUAGES[language];
        out << "namespace orlith_ui::i18n::" << code << " {\nnamespace {\n\n"
            << "constexpr std::array<Entry, " << entries.size() << "> TABLE = {{\n";
        for (const auto& [key, translation] : entries)
            out << "    {" << literal(key) << ", " << literal(translation) << "},\n";
        out << "}};\nstatic_assert(strictly_ordered(TABLE));\n\n}  // namespace\n\n"
            << "std::optional<std::string_view> translate(std::string_view text) noexcept { return find(TABLE, text); }\n\n"
            << "}  // namespace orlith_ui::i18n::" << code << "\n\n";
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    if (!file.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
