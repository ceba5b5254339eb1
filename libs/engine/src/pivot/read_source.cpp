/*
 * Reads a pivot's source range into a Source: unique column names, formats, cell values and flags
 * for numeric and date columns. The reference is resolved and its size checked before any cell is
 * read; then come the header row, the formats and the data rows. Values are stored flat, row after
 * row, so the value of column c in kept row r is at r * width + c. The date flags come last
 * because they need both the formats and the numeric flags.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "orlith_core/utf8.h"
#include "orlith_engine/display.h"
#include "orlith_engine/pivot/source.h"
#include "orlith_functions/util.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::pivot {
namespace {

using orlith_core::fail;
using orlith_core::Result;
using orlith_model::sheet::Sheet;

constexpr std::uint64_t MAX_SOURCE_CELLS = 10'000'000;

// Header texts made unique ignoring ASCII case: a repeat takes the lowest
// counter from 2 up that its header has not tried yet (Sales, sales2, Sales3).
class UniqueNames {
public:
    // Generated names are recorded too, so a later header can't collide with one: Sales, Sales,
    // Sales2 become Sales, Sales2, Sales22. The counter is kept per folded header, so many repeats
    // don't start again from 2 each time.
    std::string take(std::string_view header) {
        const std::string key = orlith_core::utf8::ascii_lowercase(header);
        std::uint64_t& counter = counters_.try_emplace(key, 2).first->second;
        std::string candidate(header);
        while (given_.contains(orlith_core::utf8::ascii_lowercase(candidate)))
            candidate = std::string(header) + std::to_string(counter++);
        given_.insert(orlith_core::utf8::ascii_lowercase(candidate));
        return candidate;
    }

private:
    std::unordered_set<std::string> given_;
    std::unordered_map<std::string, std::uint64_t> counters_;
};

Result<std::vector<std::string>> header_names(const Workbook& wb, const Sheet& sheet, const RangeRef& range) {
    std::vector<std::string> names;
    UniqueNames unique;
    for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
        // Names come from the text as displayed, so a number or date in the header row is named by
        // its formatted form.
        const std::string shown = display::cell_text(wb, sheet, range.start.row, col);
        const std::string_view header = orlith_core::utf8::trim(shown);
        // One blank header refuses the whole source, since a column without a name couldn't be
        // referred to.
        if (header.empty())
            return fail(
                "The PivotTable field name is not valid. To create a PivotTable, you must use data that is "
                "organized as a list with labeled columns.");
        names.push_back(unique.take(header));
    }
    return names;
}

// Appends the data rows, leaving out rows with nothing in them, and sets
// `numeric`; rows below the used range hold nothing, so they are not read.
void read_rows(const Sheet& sheet, const RangeRef& range, Source& out) {
    const std::size_t width = out.width();
    out.numeric.assign(width, false);
    const auto used = sheet.used_range();
    // When the used range ends at or above the header there are no data rows, and the flags stay
    // false. Leaving here also keeps the subtraction below from wrapping.
    if (!used || range.start.row >= used->end.row) return;
    const std::uint32_t last = std::min(range.end.row, used->end.row);
    out.rows.reserve(std::size_t{last - range.start.row} * width);
    std::vector<bool> numeric(width, true);
    std::vector<bool> has_value(width, false);
    for (std::uint32_t row = range.start.row + 1; row <= last; ++row) {
        // Where this row's values start, so that a blank row can be cut off again. Because such
        // rows are dropped, a position in `rows` doesn't give the sheet row.
        const std::size_t begin = out.rows.size();
        bool any = false;
        for (std::size_t c = 0; c < width; ++c) {
            Value value = sheet.value(row, range.start.col + static_cast<std::uint32_t>(c));
            // An array is reduced to its top-left element before the emptiness and number tests,
            // so both judge the value that is kept.
            if (value.is_array()) value = Value(orlith_functions::util::top_left(value));
            any = any || !value.is_empty();
            out.rows.push_back(std::move(value));
        }
        if (!any) {
            out.rows.resize(begin);
            continue;
        }
        for (std::size_t c = 0; c < width; ++c) {
            const Value& value = out.rows[begin + c];
            // Empty cells don't speak against a numeric column: 5, empty, 7 is numeric, while 5,
            // "x" is not.
            if (value.is_empty()) continue;
            has_value[c] = true;
            if (!value.is_number()) numeric[c] = false;
        }
    }
    // A column with no values would pass as numeric by default, so it must also have held at least
    // one.
    for (std::size_t c = 0; c < width; ++c) out.numeric[c] = numeric[c] && has_value[c];
}

}  // namespace

// Ignores ASCII case but doesn't trim `name`. Names made by read_source are unique under that
// comparison, so at most one of them can match.
std::optional<std::size_t> Source::col(std::string_view name) const noexcept {
    for (std::size_t c = 0; c < names.size(); ++c)
        if (orlith_core::utf8::eq_ignore_ascii_case(names[c], name)) return c;
    return std::nullopt;
}

Result<Source> read_source(const Workbook& wb, std::string_view text, std::size_t sheet_index) {
    auto resolved = resolve_inner(wb, text, sheet_index, 0);
    if (!resolved) return fail(resolved.error());
    const Sheet* sheet = wb.sheet(resolved->sheet);
    if (sheet == nullptr) return fail("The reference isn't valid.");
    const RangeRef& range = resolved->range;
    // Widened to 64 bits before the product. The count includes the header row, and a range of
    // exactly the maximum is still accepted.
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    if (rows * cols > MAX_SOURCE_CELLS) return fail("The source range is too large for a PivotTable.");

    Source out;
    out.sheet = resolved->sheet;
    out.range = range;
    auto names = header_names(wb, *sheet, range);
    if (!names) return fail(names.error());
    out.names = std::move(*names);
    // A column's format is that of the cell right below its header, even if that cell is empty; a
    // range with only a header has no such cell and uses General.
    for (std::uint32_t col = range.start.col; col <= range.end.col; ++col)
        out.formats.emplace_back(rows > 1 ? wb.styles.get(sheet->style_id(range.start.row + 1, col)).num_fmt.code()
                                          : std::string_view("General"));
    read_rows(*sheet, range, out);
    for (std::size_t c = 0; c < out.width(); ++c)
        out.dates.push_back(out.numeric[c] && display::has_date_section(display::parsed(out.formats[c])));
    return out;
}

}  // namespace orlith_engine::pivot
