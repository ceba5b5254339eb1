#pragma once

// The catalogue of interface texts: one row per English key, its group and its
// text in each language. Read by the table generator and by the tests.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"

namespace orlith_ui::i18n::catalogue {

// The languages with tables, in the order of their columns.
inline constexpr std::array<std::string_view, 10> LANGUAGES = {"es", "zh", "ja", "ko", "ru",
                                                               "pt", "de", "cs", "fr", "sr"};
inline constexpr std::size_t GROUPS = 5;
// Keys per group; a count that differs means a key is missing or stray.
inline constexpr std::array<std::size_t, GROUPS> GROUP_SIZES = {1632, 0, 70, 0, 0};

// Whether the table of LANGUAGES[language] holds the keys of `group` (1 to 5).
bool holds(std::size_t group, std::size_t language) noexcept;

struct Row {
    std::string key;
    std::size_t group = 0;
    std::array<std::string, LANGUAGES.size()> texts;  // empty: no entry, shown in English
};

// The rows of the catalogue's text, in file order. Fails on a malformed row or
// escape, a key given twice, a group of the wrong size, or a text in a language
// whose table does not hold the key's group.
orlith_core::Result<std::vector<Row>> read(std::string_view text);

// The code points of a UTF-8 text, or nothing when it is not well-formed UTF-8.
std::optional<std::u32string> code_points(std::string_view text);

}  // namespace orlith_ui::i18n::catalogue
