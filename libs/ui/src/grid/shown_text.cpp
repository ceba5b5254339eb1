/*
 * Turns one cell into the text, colour and layout flags to be drawn. The cases are tried in order:
 * the formula when the sheet shows formulas, nothing for a zero when zeros are hidden, a fitted
 * string for a General number, and the cell's number format for the rest. The first that applies
 * wins, so a formula that gives 0 still shows as a formula when both settings apply.
 */
#include "shown_text.h"

#include <algorithm>

#include "orlith_engine/display.h"
#include "orlith_numfmt/decimal.h"
#include "orlith_numfmt/format_value.h"
#include "orlith_ui/formula_locale/display.h"
#include "orlith_ui/i18n/language.h"

namespace orlith_ui::grid {

namespace {

using orlith_numfmt::parse::FmtColor;

// Indexed colours are not looked up in a palette here; they come out black, as Black does.
gui::Rgba format_color(FmtColor color) noexcept {
    switch (color.name) {
        case FmtColor::Blue: return gui::Rgba::opaque(0x0000FF);
        case FmtColor::Cyan: return gui::Rgba::opaque(0x00FFFF);
        case FmtColor::Green: return gui::Rgba::opaque(0x008000);
        case FmtColor::Magenta: return gui::Rgba::opaque(0xFF00FF);
        case FmtColor::Red: return gui::Rgba::opaque(0xFF0000);
        case FmtColor::White: return gui::Rgba::opaque(0xFFFFFF);
        case FmtColor::Yellow: return gui::Rgba::opaque(0xFFFF00);
        case FmtColor::Black:
        case FmtColor::Indexed: break;
    }
    return gui::Rgba::opaque(0x000000);
}

// In Spanish form under the Spanish interface.
std::string shown_formula(const CellValue& cell, const std::string& text) {
    using orlith_formula::input::FormulaLocale;
    FormulaLocale locale = i18n::current() == i18n::Language::Spanish ? FormulaLocale::Spanish : FormulaLocale::Canonical;
    return formula_locale::display("=" + text, locale, &cell.book, cell.sheet_index);
}

}  // namespace

ShownText shown_text(const CellValue& cell, std::size_t general_chars) {
    if (cell.sheet.show_formulas) {
        const auto* stored = cell.sheet.cells.get(cell.cell.row, cell.cell.col);
        // A cell without a formula falls through and shows its value even in this mode.
        if (stored && stored->formula) return {shown_formula(cell, stored->formula.text()), std::nullopt, false, std::nullopt, true};
    }
    const auto& value = cell.value;
    if (!cell.sheet.show_zeros && value.is_number() && value.as_number() == 0) return {};
    std::string_view code = cell.style.num_fmt.code();
    if (code == "General" && value.is_number()) {
        std::size_t k = std::min(general_chars, MAX_MARKS);
        // The fit is capped at 11 characters but the marks are not: with `general_chars` at 20,
        // the number is tried in 11, and if that fails 20 marks are written.
        auto fitted = orlith_numfmt::decimal::format_general_fit(value.as_number(), std::min<std::size_t>(k, 11));
        return {fitted ? std::move(*fitted) : std::string(k, '#'), std::nullopt, true, std::nullopt};
    }
    auto formatted = orlith_numfmt::format_value(value, orlith_engine::display::parsed(code), cell.book.date_system);
    std::optional<gui::Rgba> color;
    // Left empty when the format gives no colour, so that case stays distinct from black.
    if (formatted.color) color = format_color(*formatted.color);
    return {std::move(formatted.text), color, formatted.numeric, formatted.fill};
}

}  // namespace orlith_ui::grid
