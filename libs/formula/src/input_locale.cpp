/*
 * Translates a few function names and boolean words between canonical and Spanish spellings
 * through one table, ignoring ASCII case.
 */
#include "orlith_core/utf8.h"
#include "orlith_formula/input.h"

namespace orlith_formula::input {

namespace {

struct Spelling {
    std::string_view canonical;
    std::string_view spanish;
};

constexpr Spelling SPANISH[] = {
    {"SUM", "SUMA"},         {"AVERAGE", "PROMEDIO"},   {"IF", "SI"},          {"COUNT", "CONTAR"},
    {"SUMIF", "SUMAR.SI"},   {"COUNTIF", "CONTAR.SI"},  {"VLOOKUP", "BUSCARV"}, {"TODAY", "HOY"},
    {"TRUE", "VERDADERO"},   {"FALSE", "FALSO"},
};

}  // namespace

std::string_view FormulaLocale::function_name(std::string_view name) const noexcept {
    if (kind == Spanish)
        for (const Spelling& s : SPANISH)
            if (orlith_core::utf8::eq_ignore_ascii_case(name, s.canonical)) return s.spanish;
    // An unknown name, or a locale other than Spanish, returns the caller's own view, which lives
    // only as long as its text; a match returns static text from the table.
    return name;
}

std::string_view FormulaLocale::canonical_name(std::string_view name) const noexcept {
    if (kind == Spanish)
        for (const Spelling& s : SPANISH)
            if (orlith_core::utf8::eq_ignore_ascii_case(name, s.spanish)) return s.canonical;
    return name;
}

// Takes no locale, so the Spanish words count everywhere; the English ones give nothing here.
std::optional<bool> boolean_alias(std::string_view word) noexcept {
    if (orlith_core::utf8::eq_ignore_ascii_case(word, "verdadero")) return true;
    if (orlith_core::utf8::eq_ignore_ascii_case(word, "falso")) return false;
    return std::nullopt;
}

}  // namespace orlith_formula::input
