/*
 * Writes the data elements of a chart series. The trimmed text decides the form: empty text gives
 * a literal with no points, text starting with a brace gives a literal list, and anything else
 * gives a reference with its formula and, where possible, a cache of the current cell values.
 * num_data() and str_data() share this pattern, and x_data() chooses between them by looking at
 * the cells. Point counts include gaps, so each point keeps its index when others are left out.
 */
#include "orlith_xlsx/chart/data.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "literal_items.h"
#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/chartex/ref_range.h"
#include "ref_text.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_core::addr::RangeRef;
using orlith_core::value::Value;

// The largest area whose values are cached; a bigger reference is written with its formula alone.
constexpr std::uint64_t MAX_CACHE_CELLS = 100'000;

void open_tag(std::string& out, std::string_view element) {
    out += "<c:";
    out += element;
    out += '>';
}

void close_tag(std::string& out, std::string_view element) {
    out += "</c:";
    out += element;
    out += '>';
}

void open_point(std::string& out, std::size_t index) {
    out += "<c:pt idx=\"";
    // Room enough for any 64-bit index, which has at most 20 digits.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, index).ptr);
    out += "\"><c:v>";
}

// Writes the text as it stands, so callers must escape it first.
void point(std::string& out, std::size_t index, std::string_view text) {
    open_point(out, index);
    out += text;
    out += "</c:v></c:pt>";
}

// Caches run to thousands of points, so numbers go straight into the part.
void number_point(std::string& out, std::size_t index, double number) {
    open_point(out, index);
    xml::append_num(out, number);
    out += "</c:v></c:pt>";
}

void pt_count(std::string& out, std::size_t count) {
    out += "<c:ptCount val=\"";
    out += std::to_string(count);
    out += "\"/>";
}

// Reads an item as a number after trimming; infinities and NaN count as no number, so they never
// reach the XML.
std::optional<double> item_number(std::string_view item) noexcept {
    const auto number = orlith_core::num::read_decimal(orlith_core::utf8::trim(item));
    return number && std::isfinite(*number) ? number : std::nullopt;
}

// Items that are no number keep their index, as gaps.
void num_literal(std::string& out, const std::vector<LiteralItem>& items) {
    out += "<c:numLit><c:formatCode>General</c:formatCode>";
    pt_count(out, items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (const auto number = item_number(items[i].text)) number_point(out, i, *number);
    }
    out += "</c:numLit>";
}

void str_literal(std::string& out, const std::vector<LiteralItem>& items) {
    out += "<c:strLit>";
    pt_count(out, items.size());
    for (std::size_t i = 0; i < items.size(); ++i) point(out, i, xml::esc(items[i].text));
    out += "</c:strLit>";
}

void formula(std::string& out, std::string_view text) {
    out += "<c:f>";
    // Converted to the file's form first and escaped last, so the conversion sees the plain
    // formula.
    out += xml::esc(file_ref_text(text));
    out += "</c:f>";
}

// The common part of two ranges whose ends are both inclusive: rows 5 to 500 against rows 1 to 20
// give rows 5 to 20. A start beyond its end means they do not meet.
std::optional<RangeRef> overlap(const RangeRef& a, const RangeRef& b) noexcept {
    const RangeRef cut{{std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
                       {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
    if (cut.start.row > cut.end.row || cut.start.col > cut.end.col) return std::nullopt;
    return cut;
}

}  // namespace

// The values of a reference, row by row, or none when it does not resolve, misses the used cells
// or covers too many. Callers take none as "write no cache", not as an error.
std::optional<std::vector<Value>> ref_values(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                                             std::string_view text) {
    const auto resolved = chartex::ref_range(book, sheet, text);
    if (!resolved) return std::nullopt;
    const auto* target = book.sheet(resolved->sheet);
    RangeRef area = resolved->range;
    // Clipping comes before the size check, so a reference to a whole column can still be cached
    // when few of its rows are used.
    if (const auto used = target->used_range()) {
        const auto cut = overlap(area, *used);
        if (!cut) return std::nullopt;
        area = *cut;
    }
    // Widened to 64 bits because a full sheet of 1,048,576 rows by 16,384 columns has 2^34 cells,
    // too many for 32 bits.
    const std::uint64_t rows = std::uint64_t{area.end.row} - area.start.row + 1;
    const std::uint64_t cols = std::uint64_t{area.end.col} - area.start.col + 1;
    if (rows * cols > MAX_CACHE_CELLS) return std::nullopt;
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(rows * cols));
    // In an area two columns wide, the first cell of the second row therefore gets index 2.
    for (std::uint32_t r = area.start.row; r <= area.end.row; ++r) {
        for (std::uint32_t c = area.start.col; c <= area.end.col; ++c) values.push_back(target->value(r, c));
    }
    return values;
}

std::string num_data(std::string_view element, std::string_view text, const orlith_model::workbook::Workbook& book,
                     std::size_t sheet) {
    text = orlith_core::utf8::trim(text);
    std::string out;
    open_tag(out, element);
    if (text.empty()) {
        out += "<c:numLit><c:ptCount val=\"0\"/></c:numLit>";
    } else if (text.front() == '{') {
        const auto items = literal_items(literal_body(text));
        // Text points have no place in a number literal; of the number elements only
        // xVal may hold a text literal instead (val, yVal and bubbleSize take numbers only).
        const bool texts = std::ranges::any_of(items, [](const LiteralItem& item) { return item.quoted; });
        if (texts && element == "xVal") {
            str_literal(out, items);
        } else {
            num_literal(out, items);
        }
    } else {
        out += "<c:numRef>";
        formula(out, text);
        // Without values the reference keeps just its formula.
        if (const auto values = ref_values(book, sheet, text)) {
            out += "<c:numCache><c:formatCode>General</c:formatCode>";
            pt_count(out, values->size());
            for (std::size_t i = 0; i < values->size(); ++i) {
                const Value value = (*values)[i].scalar();
                // Text, errors and empty cells are left out, yet still counted above: the values
                // 1, "a", 3 give a count of 3 with points 0 and 2.
                if (value.is_number()) number_point(out, i, value.as_number());
            }
            out += "</c:numCache>";
        }
        out += "</c:numRef>";
    }
    close_tag(out, element);
    return out;
}

// Like num_data(), but cached values are written as text, so numbers and errors get points too and
// only empty cells become gaps.
std::string str_data(std::string_view element, std::string_view text, const orlith_model::workbook::Workbook& book,
                     std::size_t sheet) {
    text = orlith_core::utf8::trim(text);
    std::string out;
    open_tag(out, element);
    if (text.empty()) {
        // A reference without a formula would read back as no data at all.
        out += "<c:strLit><c:ptCount val=\"0\"/></c:strLit>";
    } else if (text.front() == '{') {
        const auto items = literal_items(literal_body(text));
        // Number categories stay numbers, their gaps too.
        if (std::ranges::all_of(items, [](const LiteralItem& item) {
                return !item.quoted && (item_number(item.text) || item.text == GAP_ITEM);
            })) {
            num_literal(out, items);
        } else {
            str_literal(out, items);
        }
    } else {
        out += "<c:strRef>";
        formula(out, text);
        if (const auto values = ref_values(book, sheet, text)) {
            out += "<c:strCache>";
            pt_count(out, values->size());
            for (std::size_t i = 0; i < values->size(); ++i) {
                // display() writes an error as its literal, the rest as their text.
                if (!(*values)[i].is_empty()) point(out, i, xml::esc((*values)[i].display()));
            }
            out += "</c:strCache>";
        }
        out += "</c:strRef>";
    }
    close_tag(out, element);
    return out;
}

// Writes x values as text when at least one referenced cell holds text, and as numbers otherwise.
// Empty and literal text go straight to num_data(), which itself switches to a text literal for
// xVal.
std::string x_data(std::string_view text, const orlith_model::workbook::Workbook& book, std::size_t sheet) {
    const std::string_view trimmed = orlith_core::utf8::trim(text);
    if (!trimmed.empty() && trimmed.front() != '{') {
        const auto values = ref_values(book, sheet, trimmed);
        const auto is_text = [](const Value& value) { return value.scalar().is_text(); };
        // A reference that gives no values also falls through to the number form.
        if (values && std::ranges::any_of(*values, is_text)) return str_data("xVal", trimmed, book, sheet);
    }
    return num_data("xVal", text, book, sheet);
}

}  // namespace orlith_xlsx::chart
