#pragma once

// Reading C++ sources for the texts they hold: the string literals, their
// values and where they stand.

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/utf8.h"

namespace source_literals {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool is_ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

inline std::size_t skip_blanks(std::string_view text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
    return at;
}

// The value of the C++ string literal that starts at `at`, and the position after it.
inline std::optional<std::pair<std::string, std::size_t>> literal_at(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    std::string value;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') return std::pair{value, i + 1};
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
            case 'n': value += '\n'; break;
            case 'u':
                if (i + 4 >= text.size()) return std::nullopt;
                orlith_core::utf8::encode(static_cast<char32_t>(std::stoul(std::string(text.substr(i + 1, 4)), nullptr, 16)),
                                          value);
                i += 4;
                break;
            default: value += text[i];
        }
    }
    return std::nullopt;
}

inline std::optional<std::string> identifier_at(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && is_ident(text[end])) ++end;
    if (end == at) return std::nullopt;
    return std::string(text.substr(at, end - at));
}

// Each place `call` is written as a call, not as the tail of a longer name: the position after its "(".
inline std::vector<std::size_t> calls_of(std::string_view text, std::string_view call) {
    std::vector<std::size_t> found;
    const std::string opened = std::string(call) + "(";
    for (std::size_t at = text.find(opened); at != std::string_view::npos; at = text.find(opened, at + 1))
        if (at == 0 || !is_ident(text[at - 1])) found.push_back(at + opened.size());
    return found;
}

struct Literal {
    std::string value;  // literals written one after another make one value
    std::size_t begin = 0, end = 0;
};

// Every string literal of a source outside comments, character literals and raw strings.
inline std::vector<Literal> literals(std::string_view text) {
    std::vector<Literal> found;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("//")) {
            at = std::min(text.size(), text.find('\n', at));
        } else if (rest.starts_with("/*")) {
            at = std::min(text.size(), text.find("*/", at) + 2);
        } else if (rest.starts_with("R\"") && (at == 0 || !is_ident(text[at - 1]))) {
            const std::size_t open = text.find('(', at);
            const std::string close = ")" + std::string(text.substr(at + 2, open - at - 2)) + "\"";
            at = std::min(text.size(), text.find(close, open) + close.size());
        } else if (text[at] == '\'') {
            // A digit separator (1'000, 0xFFFF'FFFF) stands between two characters of a number.
            const bool separator = at > 0 && is_ident(text[at - 1]) && at + 2 < text.size() &&
                                   is_ident(text[at + 1]) && text[at + 2] != '\'';
            std::size_t close = at + 1;
            if (!separator)
                while (close < text.size() && text[close] != '\'') close += text[close] == '\\' ? 2 : 1;
            at = separator ? at + 1 : close + 1;
        } else if (text[at] == '"') {
            Literal literal{.value = {}, .begin = at, .end = at};
            for (std::size_t next = at; const auto piece = literal_at(text, next);
                 next = skip_blanks(text, literal.end)) {
                literal.value += piece->first;
                literal.end = piece->second;
            }
            if (literal.end == at) break;  // not closed: the rest is no source
            at = literal.end;
            found.push_back(std::move(literal));
        } else {
            ++at;
        }
    }
    return found;
}

}  // namespace source_literals
