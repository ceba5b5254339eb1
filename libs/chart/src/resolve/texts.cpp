/*
 * Turns cell values into the texts a chart shows. value_text gives the plain text of a value,
 * whereas category_texts applies the number format of the cell it came from, which it finds by
 * listing the visible cells of the source range again. cell_format supplies that format code.
 */
#include <string>
#include <vector>

#include "cell_format.h"
#include "orlith_chart/resolve.h"
#include "orlith_core/number_text.h"
#include "orlith_core/utf8.h"
#include "orlith_numfmt/format_value.h"
#include "orlith_numfmt/parse_cache.h"
#include "shown_cells.h"

namespace orlith_chart::resolve {

std::string_view cell_format(const Workbook& workbook, const orlith_model::sheet::Sheet& sheet, std::uint64_t row,
                             std::uint64_t col) {
    // Checked before the casts to 32 bits, which would otherwise wrap a large row or column onto a
    // different cell.
    if (row > orlith_core::addr::MAX_ROW || col > orlith_core::addr::MAX_COL) return "General";
    const auto id = sheet.style_id(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col));
    return workbook.styles.get(id).num_fmt.code();
}

std::string value_text(const Value& value) {
    using Kind = Value::Kind;
    switch (value.kind()) {
    case Kind::Empty: return {};
    case Kind::Number: return orlith_core::value::number_to_text(value.as_number());
    case Kind::Text: return std::string(value.as_text().view());
    case Kind::Bool: return value.as_bool() ? "TRUE" : "FALSE";
    case Kind::Error: return std::string(value.as_error().literal());
    case Kind::Array: {
        const auto& array = value.as_array();
        if (array.rows == 0 || array.cols == 0 || array.data.empty()) return {};
        // The first element stands for the whole array; the recursion turns it into text by the
        // same rules.
        return value_text(array.data.front());
    }
    }
    return {};
}

std::vector<std::string> category_texts(std::span<const Value> values, const std::optional<Source>& source) {
    std::vector<std::string> out;
    out.reserve(values.size());
    const orlith_model::sheet::Sheet* sheet = source ? source->workbook->sheet(source->sheet) : nullptr;
    // The cells the values were read from, in the same order.
    std::vector<orlith_core::addr::CellRef> cells;
    // The range, the visibility rules and the row order match those of the read, so cells[j] is
    // where values[j] came from. Without a source the list stays empty, and the values below get
    // their plain text.
    if (sheet) cells = shown_cells(*sheet, source->range, values.size());
    for (std::size_t j = 0; j < values.size(); ++j) {
        const Value& value = values[j];
        if (j >= cells.size() || !value.is_number()) {
            out.push_back(value_text(value));
            continue;
        }
        const std::string_view code = cell_format(*source->workbook, *sheet, cells[j].row, cells[j].col);
        if (orlith_core::utf8::eq_ignore_ascii_case(code, "General")) {
            // General needs no format lookup, so the number takes the same plain text as
            // elsewhere.
            out.push_back(value_text(value));
        } else {
            // The date system matters for date formats, where the same serial number means
            // different days under the 1900 and 1904 systems.
            out.push_back(orlith_numfmt::format_value(value, orlith_numfmt::parse_cache::get(code),
                                                      source->workbook->date_system)
                              .text);
        }
    }
    return out;
}

}  // namespace orlith_chart::resolve
