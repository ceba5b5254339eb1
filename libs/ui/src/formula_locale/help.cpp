/*
 * Supplies the description and signature of a function for a formula locale. Both calls first turn
 * the name into its canonical form, then try the Spanish table, and otherwise use the general text
 * from formula_bar. A function absent from both gives nullopt.
 */
#include "orlith_ui/formula_locale/help.h"

#include <algorithm>
#include <array>

#include "orlith_ui/formula_bar/function_info.h"

namespace orlith_ui::formula_locale {

namespace {

using orlith_formula::input::FormulaLocale;

struct SpanishHelp {
    std::string_view name, signature, description;
};

// Signatures here already use ";" between arguments, so they are returned unchanged. The first
// column holds the canonical name, the key that spanish_row compares, and the array size must
// follow the number of rows.
constexpr std::array<SpanishHelp, 10> SPANISH_HELP{{
    {"SUM", "SUMA(número1; [número2]; ...)", "Suma los números."},
    {"AVERAGE", "PROMEDIO(número1; [número2]; ...)", "Devuelve el promedio de los números."},
    {"IF", "SI(prueba_lógica; valor_si_verdadero; [valor_si_falso])", "Devuelve un valor según una condición."},
    {"COUNT", "CONTAR(valor1; [valor2]; ...)", "Cuenta las celdas que contienen números."},
    {"SUMIF", "SUMAR.SI(rango; criterio; [rango_suma])", "Suma las celdas que cumplen un criterio."},
    {"COUNTIF", "CONTAR.SI(rango; criterio)", "Cuenta las celdas que cumplen un criterio."},
    {"VLOOKUP", "BUSCARV(valor_buscado; matriz; indicador_columnas; [ordenado])",
     "Busca un valor en la primera columna de una tabla."},
    {"TODAY", "HOY()", "Devuelve la fecha actual."},
    {"TRUE", "VERDADERO()", "Devuelve el valor lógico VERDADERO."},
    {"FALSE", "FALSO()", "Devuelve el valor lógico FALSO."},
}};

// The Spanish row of a canonical name, matched exactly (the table is upper case).
const SpanishHelp* spanish_row(std::string_view canonical, FormulaLocale locale) {
    // Null for other locales sends the caller on to the general text.
    if (locale != FormulaLocale::Spanish) return nullptr;
    const auto* row = std::find_if(SPANISH_HELP.begin(), SPANISH_HELP.end(),
                                   [&](const SpanishHelp& r) { return r.name == canonical; });
    return row == SPANISH_HELP.end() ? nullptr : row;
}

}  // namespace

std::optional<std::string> description(std::string_view name, FormulaLocale locale) {
    const std::string_view canonical = locale.canonical_name(name);
    if (const SpanishHelp* row = spanish_row(canonical, locale)) return std::string(row->description);
    const auto text = formula_bar::function_description(canonical);
    if (!text) return std::nullopt;
    return std::string(*text);
}

std::optional<std::string> signature(std::string_view name, FormulaLocale locale) {
    const std::string_view canonical = locale.canonical_name(name);
    if (const SpanishHelp* row = spanish_row(canonical, locale)) return std::string(row->signature);
    const auto text = formula_bar::function_signature(canonical);
    if (!text) return std::nullopt;
    std::string result(*text);
    // The general text separates arguments with commas, so "F(a, b)" is shown as "F(a; b)" to
    // match Spanish entry. The replacement touches every comma, and the function name stays
    // canonical.
    if (locale == FormulaLocale::Spanish) std::replace(result.begin(), result.end(), ',', ';');
    return result;
}

}  // namespace orlith_ui::formula_locale
