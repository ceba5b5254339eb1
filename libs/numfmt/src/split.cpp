/*
 * Turns a format code into analyzed sections: split_sections cuts the code into at most four
 * texts, and each is then tokenized and analyzed by itself. Quotes, escapes and brackets are only
 * tracked here and stay in the text, because the tokenizer has to read them again.
 */
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_numfmt/parse.h"

namespace orlith_numfmt::parse {

namespace {

constexpr std::size_t MAX_SECTIONS = 4;

// Splits at semicolons that stand outside quotes, brackets and escapes.
std::vector<std::string> split_sections(std::string_view code) {
    std::vector<std::string> texts(1);
    // Lets a [ with no ] after it count as plain text, and guarantees that the find below
    // succeeds.
    const std::size_t last_close = code.rfind(']');
    bool in_quotes = false;
    bool escape_pending = false;
    std::size_t pos = 0;
    while (pos < code.size()) {
        const std::size_t start = pos;
        const char32_t c = orlith_core::utf8::decode(code, pos);
        const std::string_view bytes = code.substr(start, pos - start);
        if (escape_pending) {
            escape_pending = false;
        } else if (c == '"') {
            in_quotes = !in_quotes;
        } else if (!in_quotes) {
            if (c == '\\' || c == '_' || c == '*') {
                escape_pending = true;
            } else if (c == '[' && last_close != std::string_view::npos && start < last_close) {
                const std::size_t close = code.find(']', pos);
                texts.back() += code.substr(start, close + 1 - start);
                pos = close + 1;
                continue;
            } else if (c == ';') {
                // A fourth semicolon ends the scan, so a;b;c;d;e keeps a to d and drops the rest.
                if (texts.size() == MAX_SECTIONS) break;
                texts.emplace_back();
                continue;
            }
        }
        texts.back() += bytes;
    }
    return texts;
}

}  // namespace

std::vector<Section> parse_sections(std::string_view code) {
    std::vector<Section> sections;
    for (const std::string& text : split_sections(code)) sections.push_back(analyze(tokenize(text)));
    return sections;
}

}  // namespace orlith_numfmt::parse
