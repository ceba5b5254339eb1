/*
 * Sets the number format of the target cells, from a given code, a format name or a step in
 * decimals. All three routes end in set_fmt, which hands one change to apply_style. The decimal
 * step reads the style and value of the active cell, works out a new code from them as plain text,
 * and gives that same code to every target.
 */
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/number_text.h"
#include "orlith_core/shared_str.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;

bool is_placeholder(char c) { return c == '#' || c == '0' || c == '?'; }

// One section of a code with a decimal more or fewer. Quoted text and bracketed
// parts are skipped, and an exponent ends the scan. Bytes are scanned: every
// character that matters is ASCII, and no byte of a longer UTF-8 character is one.
std::string step_section(std::string_view section, int step) {
    bool in_quotes = false;
    bool in_brackets = false;
    std::optional<std::size_t> last_placeholder;
    std::optional<std::size_t> point;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"') {
            in_quotes = !in_quotes;
        } else if (in_quotes) {
            continue;
        } else if (c == '[' || c == ']') {
            in_brackets = c == '[';
        } else if (in_brackets) {
            continue;
        } else if (is_placeholder(c)) {
            last_placeholder = i;
        } else if (c == '.') {
            if (!point) point = i;
        } else if (c == 'E' || c == 'e') {
            // In 0.00E+00 this keeps the exponent's digits out of the search, so a step up gives
            // 0.000E+00.
            break;
        }
    }
    std::string out(section);
    // A section without a digit placeholder, such as @ or an empty one, has no decimals to change.
    if (!last_placeholder) return out;
    if (step > 0) {
        // The new digit goes right after the last placeholder, so a suffix stays behind it: 0.00%
        // becomes 0.000%. Without a point one is added too, and #,##0 becomes #,##0.0.
        out.insert(*last_placeholder + 1, point ? "0" : ".0");
    } else if (point && *last_placeholder > *point) {
        // The digit lies behind the point, so erasing it first leaves the point's index valid. 0.0
        // turns into 0. and then into 0, so that no bare point remains.
        out.erase(*last_placeholder, 1);
        if (*last_placeholder == *point + 1) out.erase(*point, 1);
    }
    return out;
}

// The value of the active cell of the active sheet, spilled values included.
orlith_core::Result<Value, EngineError> active_value(const Session& session) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const orlith_model::workbook::Workbook& wb = *(*doc)->wb;
    const std::optional<std::size_t> index = wb.active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    const orlith_core::addr::CellRef at = (*doc)->sel.active;
    return wb.sheet(*index)->value(at.row, at.col);
}

}  // namespace

std::string adjust_decimals(std::string_view code, const Value& value, int step) {
    if (code == "General") {
        // General has no placeholders to count, so the decimals come from the value's own text.
        // For the text 12.345 that is 6 - 2 - 1 = 3, and a step of 1 gives 0.0000. Values that are
        // not numbers count as having none, and a result of zero or less gives 0.
        const std::string text = value.is_number() ? orlith_core::value::number_to_text(value.as_number()) : "";
        const std::size_t point = text.find('.');
        const long long shown = point == std::string::npos ? 0 : static_cast<long long>(text.size() - point - 1);
        const long long n = shown + step;
        return n <= 0 ? "0" : "0." + std::string(static_cast<std::size_t>(n), '0');
    }
    std::string out;
    std::size_t start = 0;
    // Sections are stepped separately and joined again, so 0.0;-0.0 becomes 0.00;-0.00. A trailing
    // semicolon leaves an empty last section, which is kept.
    for (;;) {
        const std::size_t end = code.find(';', start);
        out += step_section(code.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                            step);
        if (end == std::string_view::npos) break;
        out += ';';
        start = end + 1;
    }
    return out;
}

CommandResult set_fmt(Session& session, const json& params, std::string_view code) {
    const NumFmt shared{orlith_core::SharedStr(code)};
    return apply_style(session, params, [&shared](Style& style) { style.num_fmt = shared; });
}

CommandResult number_format(Session& session, const json& params) {
    // An explicit code wins when both parameters are present.
    if (const std::optional<std::string_view> code = str_param(params, "code")) return set_fmt(session, params, *code);
    const std::optional<std::string_view> name = str_param(params, "format");
    if (!name) return bad("home.numberFormat", "missing `format` or `code`");
    return set_fmt(session, params, format_code_for(*name));
}

CommandResult decimals(Session& session, const json& params, int step) {
    const auto active = active_style(session);
    if (!active) return active.error();
    const auto value = active_value(session);
    if (!value) return value.error();
    // The targets' own codes are not looked at: if the active cell has 0.0, a step up gives them
    // all 0.00.
    return set_fmt(session, params, adjust_decimals(active->num_fmt.code(), *value, step));
}

}  // namespace orlith_engine::cmd::format
