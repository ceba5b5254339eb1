/*
 * Turns a finished cell draft into a value and a style. convert picks a reader by the declared
 * type, and whatever cannot be read ends in fallback, which warns and keeps the best text there
 * is. Dates, times and percentages also need a number format, which format_style creates once and
 * then reuses.
 */
#include "orlith_xlsx/ods/import.h"
#include "orlith_xlsx/ods/values.h"

namespace orlith_xlsx::ods {

using orlith_core::value::Value;
using orlith_model::style::StyleId;

namespace {

std::optional<bool> boolean(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

}  // namespace

std::pair<Value, StyleId> Import::convert(const CellDraft& cell) {
    const std::optional<std::string>& type = cell.value_type;
    const std::optional<std::string>& value = cell.value;
    if (!type) {
        // A formula without a result type has no known result, so even its shown text goes through
        // the warning.
        if (cell.has_formula) return {fallback(cell), 0};
        return {cell.text.empty() ? Value() : Value::from(cell.text), 0};
    }
    if (*type == "float" || *type == "currency" || *type == "percentage") {
        // A missing or unreadable value leaves the branch without returning and reaches the
        // fallback at the end.
        if (const auto x = value ? number(*value) : std::nullopt)
            return {Value::number(*x), *type == "percentage" ? format_style(PERCENT_CODE) : 0};
    } else if (*type == "date") {
        if (const auto date = value ? parse_date(*value) : std::nullopt)
            return {Value::number(date->serial), format_style(date->code)};
    } else if (*type == "time") {
        if (const auto days = value ? parse_duration(*value) : std::nullopt)
            return {Value::number(*days), format_style(DURATION_CODE)};
    } else if (*type == "boolean") {
        if (const auto b = value ? boolean(*value) : std::nullopt) return {Value::boolean(*b), 0};
    } else if (*type == "string") {
        if (value) return {Value::from(*value), 0};
        // A formula with neither a string value nor a paragraph has no stored result and falls
        // back; a plain cell is simply an empty text.
        if (cell.paragraphs > 0 || !cell.has_formula) return {Value::from(cell.text), 0};
    } else if (*type == "void") {
        if (!cell.has_formula) return {Value(), 0};
    }
    return {fallback(cell), 0};
}

Value Import::fallback(const CellDraft& cell) {
    report.warn(std::string(FALLBACK_WARNING));
    // The shown text is preferred, then the raw value; the placeholder keeps the cell from looking
    // empty.
    if (!cell.text.empty()) return Value::from(cell.text);
    if (cell.value) return Value::from(*cell.value);
    return Value::from(cell.has_formula ? "[Unavailable ODS formula result]" : "[Unsupported ODS value]");
}

StyleId Import::format_style(std::string_view code) {
    for (const auto& [known, id] : format_styles_)
        if (known == code) return id;
    // Derived from style 0, so just the number format differs; the id is remembered below for the
    // next cell with this code.
    const StyleId id = workbook.styles.derive(0, [&](orlith_model::style::Style& s) {
        s.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(code));
    });
    format_styles_.emplace_back(std::string(code), id);
    return id;
}

}  // namespace orlith_xlsx::ods
