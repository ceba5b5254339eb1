#include "append.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/sheet_write/ranges_xml.h"
#include "orlith_xlsx/xml/write.h"
#include "tail.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_model::features::CfOperator;
using orlith_model::features::ErrorStyle;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;

std::string_view kind_word(ValidationKind kind) noexcept {
    switch (kind) {
        case ValidationKind::Whole: return "whole";
        case ValidationKind::Decimal: return "decimal";
        case ValidationKind::List: return "list";
        case ValidationKind::Date: return "date";
        case ValidationKind::Time: return "time";
        case ValidationKind::TextLength: return "textLength";
        case ValidationKind::Custom: return "custom";
        case ValidationKind::Any: break;
    }
    return "none";
}

std::string_view operator_word(CfOperator op) noexcept {
    switch (op) {
        case CfOperator::NotBetween: return "notBetween";
        case CfOperator::Equal: return "equal";
        case CfOperator::NotEqual: return "notEqual";
        case CfOperator::Greater: return "greaterThan";
        case CfOperator::Less: return "lessThan";
        case CfOperator::GreaterOrEqual: return "greaterThanOrEqual";
        case CfOperator::LessOrEqual: return "lessThanOrEqual";
        case CfOperator::Between: break;
    }
    return "";
}

bool takes_operator(const Validation& v) noexcept {
    return v.op != CfOperator::Between && v.kind != ValidationKind::Any && v.kind != ValidationKind::List &&
           v.kind != ValidationKind::Custom;
}

// A list of items goes out as one quoted text with its quotes doubled, the form other
// programs read as texts; a list that names cells stays a formula.
std::string list_formula1(std::string_view f1) {
    const std::string_view source = orlith_core::utf8::trim(f1);
    if (source.starts_with('"') || source.starts_with('=') || orlith_model::features::list_names_cells(source))
        return validation_formula(f1);
    std::string quoted = "\"";
    for (const char c : source) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    quoted += '"';
    return xml::esc(quoted);
}

void text_attr(std::string& out, std::string_view name, const std::string& text) {
    if (!text.empty()) out += " " + std::string(name) + "=\"" + xml::esc_attr(text) + "\"";
}

void validation(std::string& out, const Validation& v) {
    out += "<dataValidation type=\"";
    out += kind_word(v.kind);
    out += '"';
    if (v.error_style == ErrorStyle::Warning) out += " errorStyle=\"warning\"";
    if (v.error_style == ErrorStyle::Information) out += " errorStyle=\"information\"";
    if (takes_operator(v)) append_attr(out, "operator", operator_word(v.op));
    if (v.allow_blank) out += " allowBlank=\"1\"";
    // The file's flag hides the drop-down, the model's shows it.
    if (!v.in_cell_dropdown) out += " showDropDown=\"1\"";
    if (v.show_input) out += " showInputMessage=\"1\"";
    if (v.show_error) out += " showErrorMessage=\"1\"";
    text_attr(out, "errorTitle", v.error_title);
    text_attr(out, "error", v.error_message);
    text_attr(out, "promptTitle", v.input_title);
    text_attr(out, "prompt", v.input_message);
    out += " sqref=\"" + sqref(v.ranges) + "\">";
    if (!v.f1.empty()) {
        const bool items = v.kind == ValidationKind::List;
        out += "<formula1>" + (items ? list_formula1(v.f1) : validation_formula(v.f1)) + "</formula1>";
    }
    if (v.f2 && !v.f2->empty()) out += "<formula2>" + validation_formula(*v.f2) + "</formula2>";
    out += "</dataValidation>";
}

}  // namespace

void validations_xml(std::string& out, const orlith_model::sheet::Sheet& sheet) {
    std::uint64_t count = 0;
    for (const Validation& v : sheet.validations) count += v.ranges.empty() ? 0 : 1;
    if (count == 0) return;
    out += "<dataValidations";
    append_attr(out, "count", count);
    out += '>';
    for (const Validation& v : sheet.validations) {
        if (!v.ranges.empty()) validation(out, v);
    }
    out += "</dataValidations>";
}

}  // namespace orlith_xlsx::sheet_write
