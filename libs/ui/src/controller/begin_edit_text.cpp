#include "begin_edit_text.h"

#include <unicode/uchar.h>

#include "orlith_core/utf8.h"
#include "orlith_formula/input.h"
#include "orlith_ui/formula_locale/display.h"

namespace orlith_ui::controller {

namespace {

bool is_name_char(char32_t cp) {
    if (cp < 0x80)
        return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') || cp == '.' ||
               cp == '_';
    auto c = static_cast<UChar32>(cp);
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// The NAME of "=NAME(", else none.
std::optional<std::string_view> lone_call_name(std::string_view text) {
    if (text.size() < 3 || text.front() != '=' || text.back() != '(') return std::nullopt;
    std::string_view name = text.substr(1, text.size() - 2);
    for (std::size_t pos = 0; pos < name.size();)
        if (!is_name_char(orlith_core::utf8::decode(name, pos))) return std::nullopt;
    return name;
}

}  // namespace

std::string begin_edit_text(const std::string& canonical, const orlith_engine::DocState& doc,
                            i18n::Language language) {
    auto name = lone_call_name(canonical);
    // Other formulas go through the localized formula text once the editor has it.
    if (!name) return canonical;
    orlith_formula::input::FormulaLocale locale(language == i18n::Language::Spanish
                                                    ? orlith_formula::input::FormulaLocale::Spanish
                                                    : orlith_formula::input::FormulaLocale::Canonical);
    const auto& book = *doc.wb;
    const std::string_view shown = formula_locale::shown_function_name(*name, locale, &book, book.active_sheet);
    return "=" + std::string(shown) + "(";
}

}  // namespace orlith_ui::controller
