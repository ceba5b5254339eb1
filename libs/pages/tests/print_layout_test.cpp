/*
 * Checks how worksheets are cut into printed pages: paper and margins, the range to print, the row
 * and column bands, the order of pages and the scale. Tests build a workbook in memory through a
 * setup callback, lay it out with layout_sheet for one sheet or layouts for a whole request, and
 * compare the result with hand-worked figures. Bands and ranges are turned into short text such as
 * "1-45 46-90" so that a failure reads like a sheet. The last tests feed extreme values and check
 * only general rules, such as bands without gaps and bounded page counts.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_pages/layout.h"
#include "orlith_model/sheet/workbook.h"
#include "sheet_values.h"

namespace {

using orlith_core::addr::col_to_letters;
using orlith_core::addr::RangeRef;
using orlith_pages::Band;
using orlith_pages::known_paper;
using orlith_pages::layout_sheet;
using orlith_pages::layouts;
using orlith_pages::PrintOptions;
using orlith_pages::SheetLayout;
using orlith_pages::split_bands;
using orlith_testing::fill;
using orlith_testing::range;
using orlith_model::features::Anchor;
using orlith_model::features::Image;
using orlith_model::features::Orientation;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

using SheetSetup = std::function<void(Sheet&)>;

// Row bands as 1-based rows, "1-45 46-90".
std::string row_text(const std::vector<Band>& bands) {
    std::string out;
    // Bands are 0-based and include both ends, so {0, 44} is written as "1-45"; the text is empty
    // when there are no bands.
    for (const auto& [first, last] : bands)
        out += (out.empty() ? "" : " ") + std::to_string(first + 1) + "-" + std::to_string(last + 1);
    return out;
}

// Column bands as letters, "A-J K-T".
std::string col_text(const std::vector<Band>& bands) {
    std::string out;
    for (const auto& [first, last] : bands)
        out += (out.empty() ? "" : " ") + col_to_letters(first) + "-" + col_to_letters(last);
    return out;
}

std::string range_text(const SheetLayout& layout) {
    // The four numbers are first row, first column, last row and last column, all 0-based.
    const auto& r = layout.range;
    return RangeRef{{r[0], r[1]}, {r[2], r[3]}}.a1();
}

// The row is 0-based and the size is in pixels: size_row(s, 49, 2000) makes row 50 of the sheet
// 2000 px high.
void size_row(Sheet& sheet, std::uint32_t row, float size) { sheet.rows.make_mut()[row].size = size; }

// The setup gets the first sheet of a new workbook, which is also the one layout_of prints.
Workbook book_with(const SheetSetup& setup) {
    Workbook book = Workbook::make();
    setup(*book.sheet_mut(0));
    return book;
}

// Dereferences the result without a check, which holds because sheet 0 exists in the new workbook.
// That workbook is gone when this returns, so a test that needs the sheet afterwards, as
// split_bands does, must keep its own book.
SheetLayout layout_of(const SheetSetup& setup, const PrintOptions& options = {}) {
    return *layout_sheet(book_with(setup), 0, options, std::nullopt);
}

TEST(KnownPaper, NormalisesNamesAndKnowsOnlyTheTable) {
    using Size = std::optional<std::pair<float, float>>;
    // Case, outer blanks and the choice of blank, hyphen or underscore do not matter, but the
    // whole name must match: "Letter Plus" is not taken for Letter. Sizes are width and height in
    // points, compared exactly, hence the float literals for A4.
    const std::pair<const char*, Size> cases[] = {
        {"US-Letter", {{612, 792}}},
        {"us letter", {{612, 792}}},
        {" US_LETTER ", {{612, 792}}},
        {"A4", {{595.28f, 841.89f}}},
        {"Ledger", {{1224, 792}}},
        {"11x17", {{792, 1224}}},
        {"Letter Plus", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, size] : cases) EXPECT_EQ(known_paper(name), size) << name;
}

// Landscape swaps the two sides of the paper; it does not put the longer one across. Ledger is
// already 1224 wide by 792 high, so in landscape it comes out upright at 792 by 1224.
TEST(PrintLayout, PaperTurnsWithOrientation) {
    struct Case {
        const char* paper;
        Orientation orientation;
        std::pair<float, float> size;
    };
    const Case cases[] = {
        {"Folio Grande", Orientation::Portrait, {612, 792}},  // unknown: Letter
        {"Letter", Orientation::Landscape, {792, 612}},
        {"Ledger", Orientation::Landscape, {792, 1224}},
        {"A3", Orientation::Portrait, {841.89f, 1190.55f}},
    };
    for (const Case& c : cases) {
        auto layout = layout_of([&](Sheet& s) {
            s.print.paper = c.paper;
            s.print.orientation = c.orientation;
        });
        EXPECT_EQ(layout.page_size, c.size) << c.paper;
    }
}

// Inches become points at 72 each after a clamp to 0-20 inches, with half an inch in place of NaN.
// If two opposite margins leave less than 72 pt of paper, both shrink in proportion: 4 inches a
// side on Letter is 288 + 288, but only 612 - 72 = 540 may be used, so each gets 270.
TEST(PrintLayout, MarginsAreClampedAndShrunkToLeaveAnInch) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::array<double, 6> inches;
        std::array<float, 4> page;  // left, right, top, bottom points
        std::pair<float, float> hf;
    };
    const Case cases[] = {
        {"defaults", {0.7, 0.7, 0.75, 0.75, 0.3, 0.3}, {float(0.7 * 72), float(0.7 * 72), 54, 54},
         {float(0.3 * 72), float(0.3 * 72)}},
        {"four inches a side", {4, 4, 1, 1, 0.5, 0.5}, {270, 270, 72, 72}, {36, 36}},
        {"not a number", {NaN, 1, 1, 1, NaN, 1}, {36, 72, 72, 72}, {36, 72}},
        {"negative", {-1, 1, 1, 1, -3, 1}, {0, 72, 72, 72}, {0, 72}},
        // 25" is 20" = 1440 pt; the header distance is never shrunk.
        {"too wide", {1, 1, 25, 0, 25, 25}, {72, 72, 720, 0}, {1440, 1440}},
    };
    for (const Case& c : cases) {
        auto layout = layout_of([&](Sheet& s) { s.print.margins = c.inches; });
        EXPECT_EQ(layout.page_margins, c.page) << c.name;
        EXPECT_EQ(layout.hf_margins, c.hf) << c.name;
    }
}

// Width and height are in pixels, measured from the top left corner of the cell.
Image picture(const char* at, float width, float height) {
    Image image;
    image.anchor = Anchor{.cell = orlith_testing::cell(at), .width = width, .height = height};
    return image;
}

// An explicit area is printed as given, even over empty cells, while whole rows or columns are cut
// back to the used part of the sheet. When nothing used lies inside them, one cell at their start
// remains, so E:G beside data in A1:C10 prints E1.
TEST(PrintLayout, PrintRangeComesFromTheAreaOrTheDataAndObjects) {
    struct Case {
        const char* name;
        SheetSetup setup;
        const char* printed;
    };
    const Case cases[] = {
        {"empty sheet", [](Sheet&) {}, "A1"},
        {"data", [](Sheet& s) { fill(s, "B3:D7"); }, "B3:D7"},
        {"whole columns end at the data",
         [](Sheet& s) {
             // The end row comes from the data and the columns from the area, which is why the
             // next case prints A1:C10 even though its data sits in E to H.
             fill(s, "A1:C10");
             s.print.print_area = range("A:C");
         },
         "A1:C10"},
        {"whole columns, data further right",
         [](Sheet& s) {
             fill(s, "E1:H10");
             s.print.print_area = range("A:C");
         },
         "A1:C10"},
        {"whole columns right of the data",
         [](Sheet& s) {
             fill(s, "A1:C10");
             s.print.print_area = range("E:G");
         },
         "E1"},
        {"whole rows end at the data",
         [](Sheet& s) {
             fill(s, "A1:D10");
             s.print.print_area = range("2:3");
         },
         "A2:D3"},
        {"whole columns on an empty sheet", [](Sheet& s) { s.print.print_area = range("C:D"); }, "C1"},
        {"an area is not clipped",
         [](Sheet& s) {
             fill(s, "A1");
             s.print.print_area = range("B2:F9");
         },
         "B2:F9"},
        {"an area with its corners swapped",
         [](Sheet& s) { s.print.print_area = RangeRef{{8, 5}, {1, 1}}; },
         "B2:F9"},
        {"a picture reaching into column H",
         [](Sheet& s) {
             // Seven default columns of 64 px take 448 px, so a width of 458 ends 10 px inside the
             // eighth column. The picture is only 30 px high, so row 3 comes from the data.
             fill(s, "A1:B3");
             s.images.push_back(picture("A1", 7 * 64 + 10, 30));
         },
         "A1:H3"},
        {"a picture alone",
         [](Sheet& s) {
             // Row 3 takes 20 of the picture's 100 px and row 4, now 100 px high, takes the other
             // 80. With default heights the picture would reach row 7, so this shows that real row
             // sizes are used.
             size_row(s, 3, 100);
             s.images.push_back(picture("C3", 10, 100));  // bottom edge in the tall row 4
         },
         "C3:C4"},
        {"a picture left of the data", [](Sheet& s) {
             fill(s, "E5");
             // Even a picture without any size stretches the range to its anchor cell.
             s.images.push_back(picture("B2", 0, 0));
         },
         "B2:E5"},
        {"a sparkline below and right of the data",
         [](Sheet& s) {
             fill(s, "A1:B3");
             orlith_model::features::Sparkline sparkline;
             sparkline.cell = range("E6").start;
             sparkline.source = "A1:B1";
             s.sparklines.push_back(sparkline);
         },
         "A1:E6"},
    };
    for (const Case& c : cases) EXPECT_EQ(range_text(layout_of(c.setup)), c.printed) << c.name;
}

TEST(PrintLayout, RequestedRangeReplacesThePrintAreaAndIsClippedLikeIt) {
    Workbook book = book_with([](Sheet& s) {
        fill(s, "A1:C10");
        s.print.print_area = range("A1:B2");
    });
    // The whole column is cut at row 10, where the data ends, not at row 2, where the sheet's own
    // print area ends.
    EXPECT_EQ(range_text(*layout_sheet(book, 0, {}, range("B:B"))), "B1:B10");
    EXPECT_EQ(range_text(*layout_sheet(book, 0, {}, range("C4:E20"))), "C4:E20");
}

// Bands are filled greedily: a row or column joins the current band while it fits, otherwise it
// starts the next one. Points become pixels at 0.75 pt each, so the printable height of 792 - 54 -
// 54 = 684 pt holds 912 px. 45 rows of 20 px take 900 and a 46th would need 920; ten columns of 64
// px take 640 and an eleventh would need 704, over 681.6.
TEST(PrintLayout, RowsAndColumnsAreCutIntoBands) {
    struct Case {
        const char* name;
        SheetSetup setup;
        const char* rows;
        const char* cols;
    };
    // Letter portrait with default margins holds 912 px of rows (45 default
    // rows) and 681.6 px of columns (10 default columns).
    const Case cases[] = {
        {"default rows", [](Sheet& s) { fill(s, "A1:A100"); }, "1-45 46-90 91-100", "A-A"},
        {"default columns", [](Sheet& s) { fill(s, "A1:Z1"); }, "1-1", "A-J K-T U-Z"},
        {"a row taller than the page keeps a band of its own",
         [](Sheet& s) {
             // Row 50 does not fit under rows 46-49, so that band closes early. The tall row is
             // then accepted alone although it exceeds the page, since otherwise no band could
             // ever hold it, and counting starts afresh at row 51.
             fill(s, "A1:A100");
             size_row(s, 49, 2000);
         },
         "1-45 46-49 50-50 51-95 96-100", "A-A"},
        {"rows that fill the page exactly",
         [](Sheet& s) {
             fill(s, "A1:A7");
             // The float sizes add up to slightly more than the page, so the fit test needs a
             // small tolerance; a strict comparison would push row 7 onto a second page.
             for (std::uint32_t row = 0; row < 7; ++row) size_row(s, row, 912.0f / 7);  // a little over 912 in all
         },
         "1-7", "A-A"},
        {"breaks start pages",
         [](Sheet& s) {
             fill(s, "A1:A100");
             // A break holds the 0-based index of the row that starts the new band, so 10 splits
             // between rows 10 and 11. The breaks are given out of order on purpose, as they need
             // not be sorted.
             s.print.row_breaks = {20, 10};
         },
         "1-10 11-20 21-65 66-100", "A-A"},
        {"a full band comes before the break",
         [](Sheet& s) {
             fill(s, "A1:A100");
             s.print.row_breaks = {60};
         },
         "1-45 46-60 61-100", "A-A"},
        {"a break on a band's first row does nothing",
         [](Sheet& s) {
             fill(s, "A1:A100");
             s.print.row_breaks = {0, 45};
         },
         "1-45 46-90 91-100", "A-A"},
        {"a hidden row is 0 high and still takes its break",
         [](Sheet& s) {
             fill(s, "A1:A100");
             // Index 30 is row 31. Its 500 px do not count while it is hidden, so the second band
             // holds 46 rows: this one at zero height and 45 at 20 px.
             auto& row = s.rows.make_mut()[30];
             row.size = 500;
             row.hidden = true;
             s.print.row_breaks = {30};
         },
         "1-30 31-76 77-100", "A-A"},
        {"column breaks and widths",
         [](Sheet& s) {
             fill(s, "A1:Z1");
             // Column B at 640 px fits neither after A (64 + 640 = 704) nor before C, so it stands
             // alone. C-L is a full band of ten, and the break at index 20 ends M-T before U.
             s.cols.make_mut()[1].size = 640;
             s.print.col_breaks = {20};
         },
         "1-1", "A-A B-B C-L M-T U-Z"},
        {"title rows reserve what repeats above a band",
         [](Sheet& s) {
             fill(s, "A1:A100");
             // The pair is given in reverse and means rows 1 and 2. From row 46 on both repeat,
             // taking 40 px, so 43 rows fit instead of 45. The band from row 2 repeats 20 px and
             // holds 44 rows.
             s.print.title_rows = {{1, 0}};
             s.print.row_breaks = {1};  // a band from row 2 repeats row 1 only
         },
         "1-1 2-45 46-88 89-100", "A-A"},
        {"headings take a row and a column",
         [](Sheet& s) {
             // Ten columns of 66 px take 660 of the 681.6 px, so a row heading wider than 21.6 px
             // pushes the tenth column out. The column heading takes 20 px of height, leaving room
             // for 44 rows.
             s.default_col_width = 66;  // ten fit beside no headings
             fill(s, "A1:K100");
             s.print.headings = true;
         },
         "1-44 45-88 89-100", "A-I J-K"},
    };
    for (const Case& c : cases) {
        auto layout = layout_of(c.setup);
        EXPECT_EQ(row_text(layout.row_bands), c.rows) << c.name;
        EXPECT_EQ(col_text(layout.col_bands), c.cols) << c.name;
    }
}

TEST(PrintLayout, PrintTitlesAndHeadingsAreResolved) {
    auto layout = layout_of([](Sheet& s) {
        fill(s, "A1:A1000");
        // Reversed ends are put in order and the repeated rows are cut to 500: 4 to 899 becomes 4
        // to 503. The 384 title columns stay whole.
        s.print.title_rows = {{899, 4}};
        s.print.title_cols = {{16383, 16000}};
        s.print.headings = true;
    });
    EXPECT_EQ(layout.repeat_rows, (Band{4, 503}));
    EXPECT_EQ(layout.repeat_cols, (Band{16000, 16383}));
    EXPECT_EQ(layout.heading_width, 38);
    EXPECT_EQ(layout.heading_height, 20);

    // The heading is as high as a default row, but at most 60 px. Its width depends on the row
    // numbers shown: 38 px when they run to 1000, 17 px when only row 1 prints.
    auto tall = layout_of([](Sheet& s) {
        s.default_row_height = 90;
        s.print.headings = true;
    });
    EXPECT_EQ(tall.heading_height, 60);
    EXPECT_EQ(tall.heading_width, 17);
}

TEST(PrintLayout, PagesGoDownThenOver) {
    auto layout = layout_of([](Sheet& s) { fill(s, "A1:Z50"); });
    // Each pair is a row band and then a column band. Fifty rows give two bands and 26 columns
    // give three, and all row bands of one column band come before the next column band.
    const std::vector<std::pair<std::size_t, std::size_t>> order = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(layout.pages, order);
}

// A page is kept if a cell, object, row style, merge or spilled result touches it. A header, an
// explicit range or a manual break also keeps blank pages, because then they were asked for.
TEST(PrintLayout, BlankPagesAreLeftOutUnlessAskedFor) {
    // Rows 1-45, 46-90 and 91-100 make three pages; only the middle one can be blank.
    const SheetSetup ends = [](Sheet& s) {
        fill(s, "A1");
        fill(s, "A100");
    };
    using Pages = std::vector<std::pair<std::size_t, std::size_t>>;
    const Pages all = {{0, 0}, {1, 0}, {2, 0}};
    const Pages without_middle = {{0, 0}, {2, 0}};
    struct Case {
        const char* name;
        SheetSetup setup;
        Pages pages;
    };
    const Case cases[] = {
        {"data on the first and last page", ends, without_middle},
        {"pictures alone",
         [](Sheet& s) {
             s.images.push_back(picture("A1", 30, 30));
             s.images.push_back(picture("A100", 30, 30));
         },
         without_middle},
        {"a picture reaching into the middle page",
         [&](Sheet& s) {
             ends(s);
             // Ten rows of 20 px from row 40 end at row 49, so the picture crosses the page edge
             // after row 45.
             s.images.push_back(picture("B40", 30, 200));
         },
         all},
        {"a styled row", [&](Sheet& s) {
             ends(s);
             s.rows.make_mut()[60].style = orlith_model::style::StyleId{1};
         },
         all},
        {"a merged range crossing into it",
         [&](Sheet& s) {
             ends(s);
             s.merges.push_back(range("A40:A50"));
         },
         all},
        {"a spilled result",
         [&](Sheet& s) {
             ends(s);
             const auto four = orlith_core::value::Array::column(std::vector(4, orlith_core::value::Value::number(1)));
             // Four values spilling down from C44 reach C47, two rows into the middle page, though
             // only the anchor cell is named.
             s.spill_ranges.make_mut().set(orlith_testing::cell("C44"), orlith_core::Shared(four));
         },
         all},
        {"a header prints on every page",
         [&](Sheet& s) {
             ends(s);
             s.print.header = "&P";
         },
         all},
        {"a print area names its pages",
         [&](Sheet& s) {
             ends(s);
             s.print.print_area = range("A1:A100");
         },
         all},
        {"a manual break starts the page",
         [&](Sheet& s) {
             ends(s);
             // Row 46 starts a band anyway, so this break leaves the bands as they are, yet it
             // still keeps the page from being dropped as blank.
             s.print.row_breaks = {45};
         },
         all},
        {"an empty sheet keeps its one page", [](Sheet&) {}, {{0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(layout_of(c.setup).pages, c.pages) << c.name;

    Workbook book = book_with(ends);
    EXPECT_EQ(layout_sheet(book, 0, {}, range("A1:A100"))->pages, all) << "a printed range";
}

TEST(PrintLayout, ScaleFollowsTheSetupWithoutFitting) {
    struct Case {
        std::uint16_t percent;
        float scale;
        const char* rows;
    };
    // The page holds 912 px divided by the scale. At 50 % that is 1824 px, or 91 rows of 20 px; at
    // the upper limit of 4 it is 228 px, or 11 rows. A setting of 5 % is raised to a tenth, where
    // all 100 rows fit on one page.
    const Case cases[] = {
        {50, 0.5f, "1-91 92-100"},
        {5, 0.1f, "1-100"},
        {1000, 4.0f, "1-11 12-22 23-33 34-44 45-55 56-66 67-77 78-88 89-99 100-100"},
    };
    for (const Case& c : cases) {
        auto layout = layout_of([&](Sheet& s) {
            fill(s, "A1:A100");
            s.print.scale = c.percent;
            s.print.fit_to = {{0, 0}};  // no limit either way: no fitting
        });
        EXPECT_EQ(layout.scale, c.scale) << c.percent;
        EXPECT_TRUE(layout.use_breaks);
        EXPECT_EQ(row_text(layout.row_bands), c.rows) << c.percent;
    }
}

TEST(PrintLayout, FittingShrinksToThePagesAskedFor) {
    // 30 default columns are three pages wide at 100 %, 300 rows seven pages tall.
    using Fit = std::optional<std::pair<std::uint16_t, std::uint16_t>>;
    auto wide = [](Fit fit, const char* cells = "A1:AD300") {
        // The inner lambda runs after this one has returned, so it must capture both arguments by
        // value.
        return [fit, cells](Sheet& s) {
            fill(s, cells);
            // Manual breaks are ignored while fitting. If this one still counted, the sheet fitted
            // to one page tall would have two row bands. It takes effect again in the last check,
            // where fitting is off.
            s.print.row_breaks = {10};
            s.print.fit_to = fit;
        };
    };
    struct Case {
        const char* name;
        SheetSetup setup;
        PrintOptions options;
        std::size_t row_bands;
        std::size_t col_bands;
    };
    // The fit pair is pages wide, then pages tall, and 0 leaves that direction free. One page wide
    // needs a scale of about 681.6 / 1920 = 0.355, at which a page holds some 128 rows, so 300
    // rows take three bands. With two by two the height decides: about 0.304, at which all 30
    // columns fit on one page.
    const Case cases[] = {
        {"one page wide", wide({{1, 0}}), {}, 3, 1},
        {"one page tall", wide({{0, 1}}, "A1:AD60"), {}, 1, 3},
        {"two by two", wide({{2, 2}}), {}, 2, 1},
        {"fit to page overrides", wide(std::nullopt), {.fit_to_page = true}, 1, 1},
    };
    for (const Case& c : cases) {
        auto layout = layout_of(c.setup, c.options);
        EXPECT_FALSE(layout.use_breaks) << c.name;
        EXPECT_EQ(layout.row_bands.size(), c.row_bands) << c.name;
        EXPECT_EQ(layout.col_bands.size(), c.col_bands) << c.name;
        EXPECT_GE(layout.scale, 0.1f) << c.name;
        EXPECT_LE(layout.scale, 1.0f) << c.name;
    }

    // An option of false wins over the fit stored in the sheet, so the scale stays at 1 and the
    // break after row 10 cuts again.
    auto off = layout_of(wide({{1, 1}}), {.fit_to_page = false});
    EXPECT_TRUE(off.use_breaks);
    EXPECT_EQ(off.scale, 1.0f);
    EXPECT_EQ(off.row_bands.front(), (Band{0, 9}));
}

TEST(PrintLayout, FittingStaysWithinATenthAndFullSize) {
    struct Case {
        const char* name;
        SheetSetup setup;
        float scale;
    };
    // Fitting starts from the ratio of page to content and steps down by 3 % while too many pages
    // remain. The 500 title rows alone need 10,000 px, but even at the final scale of about 0.135
    // a page holds under 7,000, so only the limit on passes ends the search.
    const Case cases[] = {
        {"a small sheet is not enlarged",
         [](Sheet& s) {
             fill(s, "A1:B2");
             s.print.fit_to = {{1, 1}};
         },
         1.0f},
        {"endless rows fitted to a height",
         [](Sheet& s) {
             fill(s, "A1");
             fill(s, "A1048576");
             s.print.fit_to = {{0, 1}};
         },
         0.1f},
        {"titles that never leave room",
         [](Sheet& s) {
             s.print.print_area = range("A501:A600");
             s.print.title_rows = {{0, 499}};
             s.print.fit_to = {{0, 1}};
         },
         // 40 passes from 684 / (2000 × 0.75), then one more step down
         static_cast<float>(0.456 * std::pow(0.97, 40))},
    };
    for (const Case& c : cases) {
        auto layout = layout_of(c.setup);
        EXPECT_NEAR(layout.scale, c.scale, 1e-4) << c.name;
    }
}

TEST(PrintLayout, SplitBandsStopsAtItsLimit) {
    Workbook book = book_with([](Sheet& s) { fill(s, "A1:Z1000"); });
    auto layout = *layout_sheet(book, 0, {}, std::nullopt);
    // The limit applies to the number of bands in each direction. A thousand rows would need 23
    // bands and stop at 3, while the 26 columns need just 3 and come out complete.
    auto [rows, cols] = split_bands(layout, *book.sheet(0), 3);
    EXPECT_EQ(row_text(rows), "1-45 46-90 91-135");
    EXPECT_EQ(col_text(cols), "A-J K-T U-Z");
}

// Both sheets are appended before their setups run, because sheet_mut can only reach a sheet that
// is already there.
Workbook three_sheets(const SheetSetup& a, const SheetSetup& b, const SheetSetup& c) {
    Workbook book = book_with(a);
    book.sheets.emplace_back(Sheet::make("Sheet2"));
    book.sheets.emplace_back(Sheet::make("Sheet3"));
    b(*book.sheet_mut(1));
    c(*book.sheet_mut(2));
    return book;
}

TEST(PrintLayouts, ChoosesTheSheetsOfARequest) {
    const SheetSetup empty = [](Sheet&) {};
    const SheetSetup data = [](Sheet& s) { fill(s, "A1:A50"); };
    const SheetSetup hidden = [](Sheet& s) {
        fill(s, "A1");
        s.visibility = orlith_model::sheet::Visibility::Hidden;
    };
    struct Case {
        const char* name;
        Workbook book;
        std::uint64_t active;
        PrintOptions options;
        std::vector<std::size_t> sheets;
        std::size_t pages;
    };
    // A sheet with rows 1-50 gives two pages. A requested range belongs to the active sheet alone:
    // B2 gives one page there, while the other sheet still prints its own two. If every sheet is
    // empty, the active one prints a single page so that the result is not empty.
    const Case cases[] = {
        {"active sheet", three_sheets(data, data, data), 1, {}, {1}, 2},
        {"active sheet's range", three_sheets(data, data, data), 1, {.range = range("A1:A200")}, {1}, 5},
        {"all sheets", three_sheets(data, data, data), 1, {.all_sheets = true}, {0, 1, 2}, 6},
        {"hidden sheets are skipped", three_sheets(data, hidden, data), 1, {.all_sheets = true}, {0, 2}, 4},
        {"empty sheets are skipped", three_sheets(empty, data, empty), 0, {.all_sheets = true}, {1}, 2},
        {"an empty active sheet prints its range",
         three_sheets(empty, data, empty),
         0,
         {.range = range("B2"), .all_sheets = true},
         {0, 1},
         3},
        {"every sheet empty", three_sheets(empty, empty, empty), 2, {.all_sheets = true}, {2}, 1},
        {"an active sheet that is not there", three_sheets(data, data, data), 7, {}, {}, 0},
    };
    for (const Case& c : cases) {
        // The cases are const, so the workbook is copied before its active sheet is set.
        Workbook book = c.book;
        book.active_sheet = c.active;
        auto printed = layouts(book, c.options);
        std::vector<std::size_t> sheets;
        std::size_t pages = 0;
        for (const auto& layout : printed) {
            sheets.push_back(layout.sheet);
            pages += layout.pages.size();
        }
        EXPECT_EQ(sheets, c.sheets) << c.name;
        EXPECT_EQ(pages, c.pages) << c.name;
    }
}

TEST(PrintLayouts, StopAtTwoThousandPages) {
    // 900 pages a sheet: 45 rows a page.
    const SheetSetup long_sheet = [](Sheet& s) { fill(s, "A1:A40500"); };
    Workbook book = three_sheets(long_sheet, long_sheet, long_sheet);
    // The limit of 2000 pages is shared by the whole request: 900 + 900 leaves 200 for the third
    // sheet. Only its page list is cut; its 900 row bands stay complete.
    auto printed = layouts(book, {.all_sheets = true});
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0].pages.size(), 900u);
    EXPECT_EQ(printed[2].pages.size(), 200u);
    EXPECT_EQ(printed[2].row_bands.size(), 900u);

    // One sheet can reach the limit too. 100,000 rows make 2223 row bands, so the pages run out
    // within the first column band, yet all three column bands are still listed.
    auto one = layouts(book_with([](Sheet& s) {
                           fill(s, "A1:A100000");
                           fill(s, "Z100000");
                       }),
                       {});
    EXPECT_EQ(one.front().pages.size(), 2000u);
    EXPECT_EQ(one.front().col_bands.size(), 3u);
}

// Bands cover the range without gaps in order, and every page names a band.
void expect_sound(const SheetLayout& layout, const char* name) {
    const auto& r = layout.range;
    // ASSERT_FALSE returns from this lambda only, so an empty band list skips the front and back
    // calls but not the later checks. The last band may end before the range does, since splitting
    // can stop at a limit.
    auto covers = [&](const std::vector<Band>& bands, std::uint32_t first, std::uint32_t last) {
        ASSERT_FALSE(bands.empty()) << name;
        EXPECT_EQ(bands.front().first, first) << name;
        EXPECT_LE(bands.back().second, last) << name;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_LE(bands[i].first, bands[i].second) << name;
            if (i > 0) {
                EXPECT_EQ(bands[i].first, bands[i - 1].second + 1) << name;
            }
        }
    };
    covers(layout.row_bands, r[0], r[2]);
    covers(layout.col_bands, r[1], r[3]);
    EXPECT_LE(r[2], orlith_core::addr::MAX_ROW) << name;
    EXPECT_LE(r[3], orlith_core::addr::MAX_COL) << name;
    EXPECT_LE(layout.pages.size(), 2000u) << name;
    for (const auto& [m, k] : layout.pages) {
        EXPECT_LT(m, layout.row_bands.size()) << name;
        EXPECT_LT(k, layout.col_bands.size()) << name;
    }
    EXPECT_GE(layout.scale, 0.1f) << name;
    EXPECT_LE(layout.scale, 4.0f) << name;
    // Both comparisons are false for NaN, so a margin that is not a number fails here as well.
    for (float margin : layout.page_margins) EXPECT_TRUE(margin >= 0 && margin <= 1440) << name;
}

constexpr float INF = std::numeric_limits<float>::infinity();
// Fits in 32 unsigned bits but lies far past the last row and column, so sums and casts made
// before clamping are put to the test too.
constexpr std::uint32_t FAR = 4000000000u;

// No exact result is expected from these settings. They mix infinities, NaN, negative sizes,
// reversed pairs and the largest page counts the type can hold, and each layout must still pass
// expect_sound.
TEST(PrintLayout, OddDocumentsStillLayOutSoundly) {
    struct Case {
        const char* name;
        SheetSetup setup;
    };
    const Case cases[] = {
        {"an area past the sheet", [](Sheet& s) { s.print.print_area = RangeRef{{5, 3}, {FAR, FAR}}; }},
        {"titles past the sheet",
         [](Sheet& s) {
             fill(s, "A1:C300");
             s.print.title_rows = {{FAR, FAR - 1}};
             s.print.title_cols = {{FAR, 2}};
         }},
        {"sizes that are not numbers",
         [](Sheet& s) {
             fill(s, "A1:C3000");
             s.default_row_height = std::numeric_limits<float>::quiet_NaN();
             s.default_col_width = -5;
             s.rows.make_mut()[4].size = INF;
             s.print.headings = true;
         }},
        {"endless margins", [](Sheet& s) { s.print.margins = {INF, INF, -INF, INF, INF, INF}; }},
        {"the widest fitting",
         [](Sheet& s) {
             fill(s, "A1:Z5000");
             s.print.fit_to = {{65535, 65535}};
         }},
        {"no scale", [](Sheet& s) {
             fill(s, "A1:Z500");
             s.print.scale = 0;
         }},
        {"an object far away",
         [](Sheet& s) {
             Image image;
             image.anchor.cell = {FAR, FAR};
             image.anchor.dx = std::numeric_limits<float>::quiet_NaN();
             image.anchor.height = INF;
             s.images.push_back(image);
         }},
        {"breaks repeated and past the sheet",
         [](Sheet& s) {
             fill(s, "A1:A100");
             // Holds a duplicate, an index past the sheet, 0, where the first band starts anyway,
             // and 100, just past the last printed row. None of them may produce an empty band.
             s.print.row_breaks = {FAR, 5, 5, 0, 99, 100};
             s.print.col_breaks = {FAR, 0};
         }},
    };
    for (const Case& c : cases) expect_sound(layout_of(c.setup), c.name);
}

TEST(PrintLayout, NoSheetNoLayout) {
    // A new workbook has one sheet, at index 0, so index 1 is the first that does not exist and
    // the result is an empty optional.
    EXPECT_FALSE(layout_sheet(Workbook::make(), 1, {}, std::nullopt));
}

}  // namespace
