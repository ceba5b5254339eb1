#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_formula::input {

// The entry locale of formulas: canonical English, or Spanish function names.
// Written FormulaLocale::Spanish; passed by value.
struct FormulaLocale {
    enum Kind : std::uint8_t { Canonical, Spanish };

    Kind kind = Canonical;

    constexpr FormulaLocale() = default;
    constexpr FormulaLocale(Kind k) : kind(k) {}

    // The name to show for a canonical name: the locale's spelling, or `name` itself.
    // Matches whole names, ignoring ASCII letter case; never allocates.
    std::string_view function_name(std::string_view name) const noexcept;
    // The canonical name for a name as typed in this locale, or `name` itself.
    std::string_view canonical_name(std::string_view name) const noexcept;

    friend constexpr bool operator==(FormulaLocale a, FormulaLocale b) = default;
};

// The formula text after any leading "=" signs, as stored rules and names keep it.
constexpr std::string_view without_equals(std::string_view text) noexcept {
    while (text.starts_with('=')) text.remove_prefix(1);
    return text;
}

// TRUE for "verdadero", FALSE for "falso" (any ASCII letter case), else nothing.
std::optional<bool> boolean_alias(std::string_view word) noexcept;

}  // namespace orlith_formula::input
