/*
 * Turns entered text into a cell, using the style already at its position. The order of the checks
 * matters: length, empty text, text format and formula come before the text is parsed as a value.
 * A formula is completed, parsed, checked for argument counts and, under the General format, given
 * a date or time format when it starts with a listed function. The result is an error, no cell at
 * all, or a cell whose style may have been newly derived in the workbook.
 */
#include "orlith_engine/cmd/edit/input.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/cell_text.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/json_text.h"
#include "orlith_formula/parser.h"
#include "orlith_functions/registry.h"

namespace orlith_engine::cmd::edit {
namespace {

using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::style::Style;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;

// Calls this many arguments deep are refused whatever the descriptor says.
constexpr std::size_t MAX_ARGS = 255;
// Closing parentheses appended to complete an unfinished formula.
constexpr int MAX_CLOSERS = 8;

constexpr std::string_view GENERAL = "General";

// `start` must be in upper case, since starts_with_upper raises the other text alone. The
// parenthesis belongs to it, so "DATE(" does not match DATEVALUE.
struct ImpliedDateFormat {
    std::string_view start;
    std::string_view code;
};
constexpr std::array<ImpliedDateFormat, 7> FORMULA_FORMATS{{
    {"TODAY(", "m/d/yyyy"},
    {"DATE(", "m/d/yyyy"},
    {"EDATE(", "m/d/yyyy"},
    {"EOMONTH(", "m/d/yyyy"},
    {"WORKDAY(", "m/d/yyyy"},
    {"NOW(", "m/d/yyyy h:mm"},
    {"TIME(", "h:mm AM/PM"},
}};

// Whether `text` in ASCII upper case begins with `start`.
bool starts_with_upper(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (orlith_core::utf8::ascii_upper(text[i]) != start[i]) return false;
    }
    return true;
}

// Changes nothing but the number format and returns the id of the derived style; fonts, alignment
// and the rest carry over from `id`.
StyleId with_code(Workbook& wb, StyleId id, std::string_view code) {
    return wb.styles.derive(id, [code](Style& s) { s.num_fmt = orlith_model::style::NumFmt(code); });
}

bool is_ascii_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// A sign followed directly by "(" or a letter starts a formula, unless the whole entry is a number.
bool sign_starts_formula(std::string_view text) {
    if (text.size() <= 1 || (text[0] != '-' && text[0] != '+')) return false;
    // The fixed date system does no harm here, because the test asks whether the text is a number
    // and discards the value.
    if (orlith_core::parse::parse_numeric(orlith_core::utf8::trim(text), orlith_core::date::DateSystem::D1900)) {
        return false;
    }
    // Starts behind the sign, which is one byte. "-A1" and "+(2)" go on to count as formulas
    // unless they were numeric, while "-5" does not.
    std::size_t pos = 1;
    const char32_t next = orlith_core::utf8::decode(text, pos);
    return next == U'(' || is_ascii_letter(next);
}

orlith_core::Result<std::optional<Cell>, EngineError> formula_cell(std::string_view body, StyleId g,
                                                                   std::string_view g_code, Workbook& wb) {
    std::string attempt(body);
    auto parsed = orlith_formula::parser::parse_syntax(attempt);
    // "SUM(A1:A3" fails at first and parses after one added parenthesis. If eight are not enough,
    // the message reported is that of the last attempt.
    for (int closers = 0; !parsed && closers < MAX_CLOSERS; ++closers) {
        attempt.push_back(')');
        parsed = orlith_formula::parser::parse_syntax(attempt);
    }
    if (!parsed) {
        return EngineError{EngineError::Message{"There's a problem with this formula: " + parsed.error().message}};
    }
    orlith_formula::ast::Expr tree = wb.name_call_case(std::move(parsed).value());
    if (std::optional<std::string> refusal = check_arg_counts(tree)) return EngineError{EngineError::Message{std::move(*refusal)}};
    Formula formula = Formula::from_expr(std::move(tree));
    StyleId style = g;
    // A format already chosen for the cell is kept; just General gives way to the implied one.
    if (g_code == GENERAL) {
        for (const ImpliedDateFormat& f : FORMULA_FORMATS) {
            if (starts_with_upper(formula.text, f.start)) {
                style = with_code(wb, g, f.code);
                break;
            }
        }
    }
    // The value starts empty; the cell carries the formula and its style.
    return std::optional<Cell>(Cell{.value = {}, .formula = FormulaRef(std::move(formula)), .style = style});
}

}  // namespace

std::optional<std::string> check_arg_counts(const orlith_formula::ast::Expr& tree) {
    std::optional<std::string> message;
    tree.walk([&message](const orlith_formula::ast::Expr& node) {
        // The walk is not stopped early, so this test keeps the first refusal from being
        // overwritten by a later one.
        if (message || !node.is(orlith_formula::ast::Expr::Kind::Call)) return;
        const orlith_functions::FnSpec* spec = orlith_functions::lookup(node.call_name());
        // Calls to functions the registry does not know pass unchecked.
        if (spec == nullptr) return;
        const std::size_t n = node.args().size();
        if (n > MAX_ARGS || n < spec->min || n > spec->max) {
            // Below the minimum reads "few"; exceeding the maximum or MAX_ARGS reads "many".
            message = std::string(spec->name) + " has too " + (n < spec->min ? "few" : "many") + " arguments. Use " +
                      std::string(spec->syntax);
        }
    });
    return message;
}

std::string json_to_input(const nlohmann::json& value) {
    // Null becomes empty text, which input_to_cell treats as clearing the content.
    if (value.is_null()) return {};
    if (value.is_boolean()) return value.get<bool>() ? "TRUE" : "FALSE";
    if (value.is_string()) return value.get<std::string>();
    // Numbers, arrays and objects: the engine's own JSON layout, so 0.00005
    // stays a plain number rather than 5e-05.
    return json_text(value);
}

orlith_core::Result<std::optional<Cell>, EngineError> input_to_cell(std::string_view text, std::size_t sheet,
                                                                    std::uint32_t row, std::uint32_t col,
                                                                    Workbook& wb) {
    if (orlith_core::cell_text::too_long(text))
        return EngineError(EngineError::Message{std::string(orlith_core::cell_text::TOO_LONG)});
    const orlith_model::sheet::Sheet* s = wb.sheet(sheet);
    // A sheet that does not exist is treated as having the default style.
    const StyleId g = s == nullptr ? 0 : s->style_id(row, col);
    const Style& style = wb.styles.get(g);
    // Copied: deriving a style may grow the table under the reference.
    const std::string g_code(style.num_fmt.code());
    const bool g_wraps = style.align.wrap;

    // Clearing a cell with the default style needs no cell, so nothing is returned; any other
    // style is kept in a cell without a value.
    if (text.empty()) {
        if (g == 0) return std::optional<Cell>();
        return std::optional<Cell>(Cell{.value = {}, .formula = {}, .style = g});
    }
    // Must come before the formula tests: under this format "=A1" and "00123" stay text exactly as
    // entered.
    if (g_code == "@") {
        return std::optional<Cell>(Cell{.value = orlith_core::value::Value::from(text), .formula = {}, .style = g});
    }
    // The equals sign is dropped, but a leading sign in the next case is part of the expression
    // and stays.
    if (text[0] == '=') return formula_cell(text.substr(1), g, g_code, wb);
    if (sign_starts_formula(text)) return formula_cell(text, g, g_code, wb);

    orlith_core::parse::Parsed parsed = orlith_core::parse::parse_input(text, wb.date_system);
    StyleId g1 = g;
    // A format implied by the entry applies over General alone, so it does not replace a number
    // format set earlier.
    if (parsed.code && g_code == GENERAL) g1 = with_code(wb, g, *parsed.code);
    StyleId g2 = g1;
    // When no format was derived, the copied flag answers; otherwise the derived style is asked.
    // Text with a line break turns wrapping on, and a style that already wraps is used as it is.
    if (text.find('\n') != std::string_view::npos && !(g1 == g ? g_wraps : wb.styles.get(g1).align.wrap)) {
        g2 = wb.styles.derive(g1, [](Style& st) { st.align.wrap = true; });
    }
    return std::optional<Cell>(Cell{.value = std::move(parsed.value), .formula = {}, .style = g2});
}

}  // namespace orlith_engine::cmd::edit
