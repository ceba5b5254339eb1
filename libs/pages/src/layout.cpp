/*
 * Works out how a sheet is divided into printed pages: paper, margins, range, repeated titles and
 * scale, then bands of rows and columns whose crossings are the pages. layout_sheet fills one
 * SheetLayout step by step, and later steps read what earlier ones stored: the fitting scale needs
 * the page size, margins, range and heading sizes, and the bands are cut after the scale is set.
 * Blank pages are dropped last, once the bands are final. layouts does this for the active sheet
 * or for the visible ones, under one shared page limit.
 */
#include "orlith_pages/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "line_sizes.h"
#include "orlith_model/sheet/workbook.h"
#include "page_content.h"
#include "print_range.h"

namespace orlith_pages {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::features::Orientation;
using orlith_model::features::PrintSettings;
using orlith_model::sheet::Sheet;

constexpr float MIN_FIT_SCALE = 0.1f;
constexpr int FIT_PASSES = 40;
// Past this many rows fitting to a height does not sum them: the sheet is taken as endless.
constexpr std::uint32_t SUMMED_ROWS = 200000;
constexpr std::uint32_t MAX_TITLE_LINES = 500;

float margin_points(double inches) {
    // NaN would pass straight through the clamp, so anything not finite becomes half an inch
    // first.
    const double in = std::isfinite(inches) ? inches : 0.5;
    return static_cast<float>(std::clamp(in, 0.0, 20.0) * 72);
}

// Margins that would leave less than an inch of paper shrink together.
void leave_an_inch(float& a, float& b, float paper) {
    if (double{paper} - a - b >= 72) return;
    // On paper 612 wide, two margins of 400 get f = 540 / 800 = 0.675 and become 270 each, leaving
    // 72. Paper of an inch or less gets margins of zero.
    const double f = std::max(double{paper} - 72, 0.0) / std::max(double{a} + b, 1.0);
    a = static_cast<float>(a * f);
    b = static_cast<float>(b * f);
}

std::optional<Band> titles(const std::optional<Band>& set, std::uint32_t max_line) {
    if (!set) return std::nullopt;
    const std::uint32_t first = std::min(std::min(set->first, set->second), max_line);
    const std::uint32_t last = std::min({std::max(set->first, set->second), first + (MAX_TITLE_LINES - 1), max_line});
    return Band{first, last};
}

float digits(std::uint64_t n) {
    float count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

double sum_sizes(const orlith_model::features::LineMap& lines, float default_size, std::uint32_t first,
                 std::uint32_t last) {
    LineSizes sizes(lines, first, default_size);
    double sum = 0;
    // The counter is 64 bits wide so that it can pass a last line equal to the largest 32-bit
    // value and end the loop.
    for (std::uint64_t line = first; line <= last; ++line) sum += sizes.at(static_cast<std::uint32_t>(line));
    return sum;
}

// Pages run down the rows of one column band before moving to the next band. Each entry holds the
// row band's index, then the column band's.
void fill_pages(SheetLayout& layout) {
    layout.pages.clear();
    for (std::size_t k = 0; k < layout.col_bands.size(); ++k)
        for (std::size_t m = 0; m < layout.row_bands.size(); ++m) {
            if (layout.pages.size() >= MAX_PAGES) return;
            layout.pages.emplace_back(m, k);
        }
}

void cut(SheetLayout& layout, const Sheet& sheet) {
    // The scale and use_breaks must be set in the layout before this call, since the layout is
    // what the split works from.
    auto [rows, cols] = split_bands(layout, sheet, MAX_PAGES);
    layout.row_bands = std::move(rows);
    layout.col_bands = std::move(cols);
    fill_pages(layout);
}

// Pages wide and tall; 0 leaves that direction free.
using Fit = std::pair<std::uint16_t, std::uint16_t>;

std::optional<Fit> fit_choice(const PrintSettings& settings, const PrintOptions& options) {
    // The option overrides the sheet's own setting both ways: true means one page by one, and
    // false turns fitting off even where the sheet asks for it.
    if (options.fit_to_page) return *options.fit_to_page ? std::optional<Fit>(Fit{1, 1}) : std::nullopt;
    if (settings.fit_to && (settings.fit_to->first != 0 || settings.fit_to->second != 0)) return settings.fit_to;
    return std::nullopt;
}

// The largest scale, at most 1, that fits the range on the pages asked for.
float fitting_scale(const SheetLayout& layout, const Sheet& sheet, Fit fit) {
    const auto& [left, right, top, bottom] = layout.page_margins;
    const auto [width, height] = layout.page_size;
    const auto& r = layout.range;
    constexpr double endless = std::numeric_limits<double>::infinity();
    // Sizes are summed in pixels and turned into points by the 0.75 below. The sums leave out
    // repeated titles, so the result is only a first estimate that fit_pages checks by cutting.
    const double total_w = layout.heading_width + sum_sizes(*sheet.cols, sheet.default_col_width, r[1], r[3]);
    const double total_h = r[2] - r[0] >= SUMMED_ROWS
                               ? endless
                               : layout.heading_height + sum_sizes(*sheet.rows, sheet.default_row_height, r[0], r[2]);
    // One page with 540 points free and 1440 pixels of columns gives 540 / 1080 = 0.5. A free
    // direction is infinite, so the other one decides; an endless height gives 0, which the clamp
    // raises to the minimum.
    const double by_width =
        fit.first == 0 ? endless
                       : fit.first * std::max(double{width} - left - right, 36.0) / std::max(total_w * 0.75, 1.0);
    const double by_height =
        fit.second == 0 ? endless
                        : fit.second * std::max(double{height} - top - bottom, 36.0) / std::max(total_h * 0.75, 1.0);
    return static_cast<float>(std::clamp(std::min(by_width, by_height), double{MIN_FIT_SCALE}, 1.0));
}

bool fits(const SheetLayout& layout, Fit fit) {
    return (fit.first == 0 || layout.col_bands.size() <= fit.first) &&
           (fit.second == 0 || layout.row_bands.size() <= fit.second);
}

// Fitting never enlarges. A last pass that still does not fit keeps its
// bands though the scale drops once more.
void fit_pages(SheetLayout& layout, const Sheet& sheet, Fit fit) {
    // Manual breaks are ignored while fitting, as forced bands could keep the count above the
    // limit at any scale.
    layout.use_breaks = false;
    layout.scale = fitting_scale(layout, sheet, fit);
    // Each pass cuts afresh and takes 3% off the scale if there are still too many bands. Forty
    // passes bring a scale of 1 down to about 0.3, so the loop may end before the minimum is
    // reached.
    for (int pass = 0; pass < FIT_PASSES; ++pass) {
        cut(layout, sheet);
        if (fits(layout, fit) || layout.scale <= MIN_FIT_SCALE) return;
        layout.scale = std::max(layout.scale * 0.97f, MIN_FIT_SCALE);
    }
}

bool has_header_or_footer(const PrintSettings& s) {
    for (const std::string* text :
         {&s.header, &s.footer, &s.first_header, &s.first_footer, &s.even_header, &s.even_footer})
        if (!text->empty()) return true;
    return false;
}

bool starts_at_break(const std::vector<std::uint32_t>& breaks, const Band& band) {
    // A break is held as the index of the line that begins the new page, so only a band's first
    // line is compared.
    return std::ranges::find(breaks, band.first) != breaks.end();
}

// A page with nothing on it is left out unless it was asked for: by a print
// area or a printed range (every page of it), by a header or footer (which
// prints on every page) or by a manual break that starts it. One page stays.
void drop_blank_pages(SheetLayout& layout, const Sheet& sheet, bool asked_for) {
    const PrintSettings& s = layout.settings;
    if (asked_for || s.print_area || has_header_or_footer(s) || layout.pages.size() <= 1) return;
    const PageContent content(sheet);
    const auto& r = layout.range;
    const auto area = [](const Band& rows, const Band& cols) {
        return RangeRef{CellRef{rows.first, cols.first}, CellRef{rows.second, cols.second}};
    };
    // When breaks were ignored for fitting, a band that happens to start at one does not count as
    // asked for.
    const auto started = [&](const std::vector<std::uint32_t>& lines, const std::vector<Band>& bands) {
        std::vector<bool> out;
        for (const Band& band : bands) out.push_back(layout.use_breaks && starts_at_break(lines, band));
        return out;
    };
    const std::vector<bool> row_break = started(s.row_breaks, layout.row_bands);
    const std::vector<bool> col_break = started(s.col_breaks, layout.col_bands);
    // A page prints only where both its row band and its column band hold something.
    std::vector<bool> row_prints, col_prints;
    // Whole bands are tested first so that an empty row or column band spares the test of each
    // page in it. Both holding something does not prove that their crossing does, hence the third
    // test below.
    for (const Band& rows : layout.row_bands) row_prints.push_back(content.prints(area(rows, Band{r[1], r[3]})));
    for (const Band& cols : layout.col_bands) col_prints.push_back(content.prints(area(Band{r[0], r[2]}, cols)));
    std::vector<PagePos> printed;
    // This goes through the bands again, not layout.pages, so pages beyond the limit in the first
    // list can take the places of blank ones.
    for (std::size_t k = 0; k < layout.col_bands.size() && printed.size() < MAX_PAGES; ++k)
        for (std::size_t m = 0; m < layout.row_bands.size() && printed.size() < MAX_PAGES; ++m)
            if (row_break[m] || col_break[k] ||
                (row_prints[m] && col_prints[k] &&
                 content.prints(area(layout.row_bands[m], layout.col_bands[k]))))
                printed.emplace_back(m, k);
    if (printed.empty()) printed.push_back(layout.pages.front());
    layout.pages = std::move(printed);
}

}  // namespace

// Gives nothing only when the index names no sheet. A requested range replaces the sheet's own
// print range and also keeps its blank pages.
std::optional<SheetLayout> layout_sheet(const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                                        const PrintOptions& options, std::optional<RangeRef> requested) {
    const Sheet* sheet = book.sheet(sheet_index);
    if (!sheet) return std::nullopt;
    SheetLayout layout;
    layout.settings = sheet->print;
    layout.sheet = sheet_index;
    const PrintSettings& s = layout.settings;

    // Unknown paper becomes 612 by 792 points, which is US Letter. The swap has to come before the
    // margins are checked against the width and height.
    auto [width, height] = known_paper(s.paper).value_or(std::pair{612.0f, 792.0f});
    if (s.orientation == Orientation::Landscape) std::swap(width, height);
    layout.page_size = {width, height};

    auto& [left, right, top, bottom] = layout.page_margins;
    left = margin_points(s.margins[0]);
    right = margin_points(s.margins[1]);
    top = margin_points(s.margins[2]);
    bottom = margin_points(s.margins[3]);
    leave_an_inch(left, right, width);
    leave_an_inch(top, bottom, height);
    layout.hf_margins = {margin_points(s.margins[4]), margin_points(s.margins[5])};

    // An empty sheet still prints one blank page.
    const RangeRef range = requested ? clip_to_data(*requested, *sheet) : print_range(*sheet).value_or(RangeRef{});
    // The order is first row, first column, last row, last column; the r[0] to r[3] used above
    // rely on it.
    layout.range = {range.start.row, range.start.col, range.end.row, range.end.col};
    layout.repeat_rows = titles(s.title_rows, MAX_ROW);
    layout.repeat_cols = titles(s.title_cols, MAX_COL);
    if (s.headings) {
        layout.heading_height =
            std::clamp(static_cast<float>(orlith_model::sheet::usable_default(sheet->default_row_height)), 10.0f, 60.0f);
        // Row indexes start at 0, so the last label is one higher: index 999 prints as 1000, four
        // digits, and the column is 38 wide.
        layout.heading_width = 7 * digits(std::uint64_t{range.end.row} + 1) + 10;
    }

    if (auto fit = fit_choice(s, options)) {
        fit_pages(layout, *sheet, *fit);
    } else {
        // The setting is a percentage: 85 becomes 0.85, and 5 is raised to 10 and becomes 0.1.
        layout.scale = std::clamp<float>(s.scale, 10, 400) / 100;
        layout.use_breaks = true;
        cut(layout, *sheet);
    }
    drop_blank_pages(layout, *sheet, requested.has_value());
    return layout;
}

std::vector<SheetLayout> layouts(const orlith_model::workbook::Workbook& book, const PrintOptions& options) {
    std::vector<SheetLayout> out;
    // With no active sheet this is one past the last index, which the loop below never reaches.
    const std::size_t active = book.active_sheet_index().value_or(book.sheets.size());
    if (!options.all_sheets) {
        if (auto layout = layout_sheet(book, active, options, options.range)) out.push_back(std::move(*layout));
        return out;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < book.sheets.size() && kept < MAX_PAGES; ++i) {
        const Sheet& sheet = *book.sheets[i];
        if (sheet.visibility != orlith_model::sheet::Visibility::Visible) continue;
        // The range option belongs to the active sheet alone; the others use their own print
        // range.
        const bool with_range = i == active && options.range;
        // Sheets with nothing to print are skipped here, because layout_sheet would give each of
        // them a blank page.
        if (!with_range && !print_range(sheet)) continue;
        auto layout = layout_sheet(book, i, options, with_range ? options.range : std::nullopt);
        if (!layout) continue;
        // The limit covers the sheets together, so the last one kept may lose its final pages. The
        // loop condition keeps the subtraction above zero.
        layout->pages.resize(std::min(layout->pages.size(), MAX_PAGES - kept));
        kept += layout->pages.size();
        out.push_back(std::move(*layout));
    }
    // With no sheet kept, the active one is laid out anyway, which yields a blank page if it is
    // empty.
    if (out.empty())
        if (auto layout = layout_sheet(book, active, options, std::nullopt)) out.push_back(std::move(*layout));
    return out;
}

}  // namespace orlith_pages
