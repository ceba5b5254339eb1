#include "committed_text.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/case_map.h"
#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/formula_locale/canonical.h"
#include "orlith_ui/formula_locale/display.h"

namespace orlith_ui::controller {

namespace {

using orlith_formula::input::FormulaLocale;
using orlith_formula::parser::Parsed;
using orlith_model::workbook::Workbook;

// Seven supplied ")" after the first attempt: eight parses at most.
constexpr int MAX_SUPPLIED_PARENS = 7;

std::string entry_of(const editor::EditState& edit) {
    using orlith_core::case_map::lower;
    if (edit.completion && lower(*edit.completion).starts_with(lower(edit.text))) return *edit.completion;
    return edit.text;
}

bool is_ascii_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "=" first, or "+" or "-" before an ASCII letter or "(".
bool commits_as_formula(std::string_view entry) noexcept {
    if (entry.empty()) return false;
    if (entry.front() == '=') return true;
    return (entry.front() == '+' || entry.front() == '-') && entry.size() > 1 &&
           (is_ascii_letter(entry[1]) || entry[1] == '(');
}

Parsed<std::string> from_spanish(const std::string& entry, const Workbook* workbook, std::size_t sheet) {
    if (commits_as_formula(entry)) {
        std::string attempt = entry;
        for (int supplied = 0;; ++supplied) {
            auto text = formula_locale::canonical(attempt, workbook, sheet);
            if (text || supplied == MAX_SUPPLIED_PARENS) return text;
            attempt += ')';
        }
    }
    std::string number(orlith_core::utf8::trim(entry));
    std::replace(number.begin(), number.end(), ',', '.');
    std::string_view digits = number;
    if (digits.ends_with('%')) digits.remove_suffix(1);
    if (const auto value = orlith_core::num::read_decimal(digits); value && std::isfinite(*value)) return number;
    return entry;
}

}  // namespace

Parsed<std::string> committed_text(const editor::EditState& edit, const Workbook* workbook) {
    std::string entry = entry_of(edit);
    const bool spanish = edit.locale == FormulaLocale::Spanish;
    const auto* sheet = workbook ? workbook->sheet(edit.sheet) : nullptr;
    if (sheet == nullptr) return spanish ? from_spanish(entry, workbook, edit.sheet) : entry;
    const auto* cell = sheet->cells.get(edit.cell.row, edit.cell.col);
    if (cell && cell->formula) {
        // An unchanged formula keeps the prefixes that its display hides.
        std::string stored = cell->input_text();
        if (formula_locale::has_udf_prefix(stored) &&
            formula_locale::display(stored, edit.locale, workbook, edit.sheet) == entry)
            return stored;
    }
    if (!spanish) return entry;
    if (workbook->styles.get(sheet->style_id(edit.cell.row, edit.cell.col)).num_fmt.code() == "@") return entry;
    return from_spanish(entry, workbook, edit.sheet);
}

}  // namespace orlith_ui::controller
