/*
 * Ties charts to a pivot report by a text link of the form Sheet!Pivot and rebuilds their series
 * from the report's cells. The link is written, parsed and compared here, and the comparison
 * decides which charts a pivot owns. Rebinding first finds the sheets with such charts, then
 * derives the series once from the report's output and gives them to each linked chart. Categories
 * and values are built from the same list of rows, so their points line up.
 */
#include "orlith_engine/pivot/chart_link.h"

#include <algorithm>
#include <span>

#include "orlith_core/utf8.h"
#include "orlith_engine/pivot/compute.h"
#include "orlith_engine/pivot/refs.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::pivot {
namespace {

using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::features::Series;

// A formula text literal: "Say ""Hi""".
std::string text_literal(std::string_view caption) {
    std::string out = "\"";
    for (const char c : caption) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
    return out;
}

}  // namespace

std::string chart_link(std::string_view sheet, std::string_view pivot) {
    return quote_sheet(sheet) + "!" + std::string(pivot);
}

// Undoes the quoting of a sheet name, so 'Year''s End' becomes Year's End. Without a quote at both
// ends, the trimmed text comes back unchanged.
std::string unquoted_sheet(std::string_view sheet) {
    sheet = orlith_core::utf8::trim(sheet);
    // A lone "'" is a name of its own, not an empty quoted one.
    if (sheet.size() <= 1 || sheet.front() != '\'' || sheet.back() != '\'') return std::string(sheet);
    sheet = sheet.substr(1, sheet.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        out += sheet[i];
        if (sheet[i] == '\'' && i + 1 < sheet.size() && sheet[i + 1] == '\'') ++i;
    }
    return out;
}

std::optional<ChartLink> parse_chart_link(std::string_view text) {
    using orlith_core::utf8::trim;
    text = trim(text);
    // Drops a workbook prefix, so [Book.xlsx]Data!Pivot1 is read as Data!Pivot1. If the bracket is
    // never closed, only the bracket itself goes.
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        text.remove_prefix(close == std::string_view::npos ? 1 : close + 1);
    }
    // The last "!" is the separator, since a quoted sheet name can hold one too: 'Wow!'!Pivot1
    // splits after the closing quote.
    const std::size_t bang = text.rfind('!');
    if (bang == std::string_view::npos) return std::nullopt;
    const std::string_view sheet = text.substr(0, bang);
    const std::string_view pivot = trim(text.substr(bang + 1));
    ChartLink link{.sheet = unquoted_sheet(sheet), .pivot = std::string(pivot)};
    // Checked after unquoting, so ''!Pivot1 is refused just like !Pivot1.
    if (link.sheet.empty() || link.pivot.empty()) return std::nullopt;
    return link;
}

bool links_to(std::string_view link, std::string_view sheet, std::string_view pivot) {
    const auto parsed = parse_chart_link(link);
    // Text that doesn't parse as a link matches no pivot.
    return parsed && eq_ignore_ascii_case(parsed->sheet, sheet) && eq_ignore_ascii_case(parsed->pivot, pivot);
}

std::vector<Series> chart_series(std::string_view sheet, std::uint32_t top, std::uint32_t left,
                                 const Output& output) {
    // The cut to MAX_CHART_POINTS is made once, here, so categories and values lose the same rows.
    const std::span<const std::uint32_t> rows(output.chart_rows.data(),
                                              std::min(output.chart_rows.size(), MAX_CHART_POINTS));
    std::optional<std::string> categories;
    if (output.label_col) categories = rows_ref(sheet, top, left, *output.label_col, rows);
    std::vector<Series> series;
    series.reserve(output.chart_cols.size());
    for (const ChartCol& col : output.chart_cols) {
        auto values = rows_ref(sheet, top, left, col.col, rows);
        // A column whose reference can't be built gives no series at all, so the result can be
        // shorter than chart_cols.
        if (!values) continue;
        Series s;
        // A name read from the report's header cell follows it when another program refreshes the pivot.
        std::optional<std::string> header;
        // The span covers the single row number inside the optional. If there is no header row, or
        // its reference can't be built, the caption is used as a text literal.
        if (col.name_row) header = rows_ref(sheet, top, left, col.col, std::span(&*col.name_row, 1));
        s.name = header ? std::move(*header) : text_literal(col.caption);
        s.categories = categories;
        s.values = std::move(*values);
        series.push_back(std::move(s));
    }
    return series;
}

void rebind_charts(orlith_model::workbook::Workbook& wb, std::string_view sheet, std::string_view pivot,
                   std::uint32_t top, std::uint32_t left, const Output& output) {
    const auto bound = [&](const orlith_model::features::Chart& chart) {
        return chart.pivot && links_to(*chart.pivot, sheet, pivot);
    };
    // This pass only reads. sheet_mut is then called just for the sheets that have a linked chart,
    // and the series aren't built when there are none.
    std::vector<std::size_t> holders;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const auto* s = wb.sheet(i);
        if (s && std::any_of(s->charts.begin(), s->charts.end(), bound)) holders.push_back(i);
    }
    if (holders.empty()) return;
    const std::vector<Series> series = chart_series(sheet, top, left, output);
    for (const std::size_t i : holders)
        for (auto& chart : wb.sheet_mut(i)->charts)
            if (bound(chart)) chart.series = series;
}

}  // namespace orlith_engine::pivot
