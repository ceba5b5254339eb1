#pragma once

// A language's table: pairs of English key and translation, ordered by key
// length, then bytes, so a lookup compares the cheap length first.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orlith_ui::i18n {

struct Entry {
    std::string_view key, text;
};

constexpr bool key_less(std::string_view a, std::string_view b) noexcept {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

template <std::size_t N>
constexpr bool strictly_ordered(const std::array<Entry, N>& table) noexcept {
    for (std::size_t i = 1; i < N; ++i)
        if (!key_less(table[i - 1].key, table[i].key)) return false;
    return true;
}

template <std::size_t N>
std::optional<std::string_view> find(const std::array<Entry, N>& table, std::string_view key) noexcept {
    const auto at = std::lower_bound(table.begin(), table.end(), key,
                                     [](const Entry& entry, std::string_view k) { return key_less(entry.key, k); });
    if (at == table.end() || at->key != key) return std::nullopt;
    return at->text;
}

// One per language with a table: the lookup, which only Language::tr calls, and
// the characters from U+2E80 up that the table's texts use, ascending, which
// become the language's CJK glyph ranges.
#define ORLITH_I18N_TRANSLATE(code)                                            \
    namespace code {                                                           \
    std::optional<std::string_view> translate(std::string_view text) noexcept; \
    std::span<const std::uint16_t> wide_characters() noexcept;                 \
    }
ORLITH_I18N_TRANSLATE(es)
ORLITH_I18N_TRANSLATE(zh)
ORLITH_I18N_TRANSLATE(ja)
ORLITH_I18N_TRANSLATE(ko)
ORLITH_I18N_TRANSLATE(ru)
ORLITH_I18N_TRANSLATE(pt)
ORLITH_I18N_TRANSLATE(de)
ORLITH_I18N_TRANSLATE(cs)
ORLITH_I18N_TRANSLATE(fr)
ORLITH_I18N_TRANSLATE(sr)
#undef ORLITH_I18N_TRANSLATE

// Every key with a "{name}" placeholder, in catalogue order: the forms a
// message is matched against.
std::span<const std::string_view> templates() noexcept;

}  // namespace orlith_ui::i18n
