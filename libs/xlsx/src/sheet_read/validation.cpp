#include <string>

#include "elements.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "pass.h"

namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::features::ErrorStyle;
using orlith_model::features::ValidationKind;

// The extension form keeps the formula in an `f` child.
std::string_view formula_text(const xml::El* el) {
    if (el == nullptr) return {};
    const xml::El* f = el->child("f");
    return orlith_core::utf8::trim(f != nullptr ? f->text : el->text);
}

ValidationKind kind_of(std::optional<std::string_view> word) {
    static constexpr std::pair<std::string_view, ValidationKind> WORDS[] = {
        {"whole", ValidationKind::Whole}, {"decimal", ValidationKind::Decimal},
        {"list", ValidationKind::List},   {"date", ValidationKind::Date},
        {"time", ValidationKind::Time},   {"textLength", ValidationKind::TextLength},
        {"custom", ValidationKind::Custom},
    };
    for (const auto& [text, kind] : WORDS) {
        if (word == text) return kind;
    }
    return ValidationKind::Any;
}

// A quoted list of items as the items themselves ("a ""b"",c" gives a "b",c). Kept
// quoted when the bare text would name cells or is not one quoted text.
std::string list_items_of(std::string_view quoted) {
    std::string items;
    const bool whole = quoted.size() >= 2 && quoted.back() == '"';
    const std::size_t end = quoted.size() - 1;  // the closing quote
    for (std::size_t i = 1; whole && i < end; ++i) {
        if (quoted[i] == '"' && (++i == end || quoted[i] != '"')) return std::string(quoted);
        items += quoted[i];
    }
    const bool bare = whole && !items.empty() && !items.starts_with('"') && !items.starts_with('=') &&
                      !orlith_model::features::list_names_cells(items);
    return bare ? items : std::string(quoted);
}

}  // namespace

std::optional<orlith_model::features::Validation> read_validation(const xml::El& el) {
    std::string_view sqref = el.attr("sqref").value_or("");
    if (!el.attr("sqref")) {
        if (const xml::El* child = el.child("sqref")) sqref = child->text;
    }
    auto ranges = read_sqref(sqref);
    if (ranges.empty()) return std::nullopt;

    orlith_model::features::Validation validation;
    validation.ranges = std::move(ranges);
    validation.kind = kind_of(el.attr("type"));
    // A quoted list gives its items; a list source is a formula with "=".
    if (const std::string_view f1 = formula_text(el.child("formula1")); !f1.empty()) {
        if (f1.starts_with('"')) {
            validation.f1 = validation.kind == ValidationKind::List ? list_items_of(f1) : std::string(f1);
        } else if (validation.kind == ValidationKind::List) {
            validation.f1 = "=" + fmla::from_file(f1);
        } else {
            validation.f1 = fmla::from_file(f1);
        }
    }
    validation.op = cf_op(el.attr("operator"));
    if (const std::string_view f2 = formula_text(el.child("formula2")); !f2.empty()) {
        validation.f2 = fmla::from_file(f2);
    }
    validation.allow_blank = el.attr_bool("allowBlank") == true;
    validation.show_input = el.attr_bool("showInputMessage") == true;
    validation.show_error = el.attr_bool("showErrorMessage") == true;
    validation.in_cell_dropdown = el.attr_bool("showDropDown") != true;
    validation.input_title = std::string(el.attr("promptTitle").value_or(""));
    validation.input_message = std::string(el.attr("prompt").value_or(""));
    validation.error_title = std::string(el.attr("errorTitle").value_or(""));
    validation.error_message = std::string(el.attr("error").value_or(""));
    const auto style = el.attr("errorStyle");
    validation.error_style = style == "warning"       ? ErrorStyle::Warning
                             : style == "information" ? ErrorStyle::Information
                                                      : ErrorStyle::Stop;
    return validation;
}

}  // namespace orlith_xlsx::sheet_read
