// Whole printed pages: their geometry, print titles, headings, gridlines and
// headers and footers, read back from the operators of chosen pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_pages/layout.h"
#include "orlith_pages/render.h"
#include "print_fixture.h"
#include "orlith_pdf/text.h"
#include "printed_ops.h"

namespace {

using namespace orlith_engine::testing::printing;
using orlith_core::value::Value;
using orlith_pages::Band;
using orlith_pages::SheetLayout;
using Texts = std::vector<std::string>;
using TextRun = orlith_engine::testing::printing::Run;  // gtest has a Run of its own

// Letter paper, margins 0.7 and 0.75 inches: the cells start at (50.4, 54); a
// cell of the default size is 48 × 15 points at scale 1.
constexpr float LEFT = 50.4f;
constexpr float TOP = 54;

// The emptiness check is needed because all_of holds for an empty string, which would otherwise
// pass as a row number. "12" passes; "1.5" does not.
bool is_number(const std::string& text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}
// Capitals alone count, so the header text "Top" and the cell text "unseen" stay out of the lists
// of column letters.
bool is_letters(const std::string& text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= 'A' && c <= 'Z'; });
}

Texts texts_where(const Printed& page, bool (*keep)(const std::string&)) {
    Texts out;
    for (const Run& run : page.runs)
        if (keep(run.text)) out.push_back(run.text);
    return out;
}

// The x of every vertical rule, in drawing order.
std::vector<float> vertical_xs(const Printed& page) {
    std::vector<float> out;
    for (const Rule& rule : page.rules)
        if (rule.x1 == rule.x2) out.push_back(rule.x1);
    return out;
}

// Gives the first run whose whole text matches, or nullptr. The pointer leads into page.runs, so
// the page must outlive it.
const Run* run_of(const Printed& page, std::string_view text) {
    for (const Run& run : page.runs)
        if (run.text == text) return &run;
    return nullptr;
}

// Compares colours as operator text, so the grey is written by rgb_op in the same way on both
// sides.
bool heading_fill(const Fill& fill) {
    return fill.color + " rg" == orlith_pdf::rgb_op(orlith_pdf::Rgb{0xF2, 0xF2, 0xF2}, false);
}

// Each test edits the book, takes a SheetLayout from it, renders that to a PdfDoc and reads the
// operators back as runs, rules and fills. The edits come before the layout is taken, since the
// layout carries values worked out from the sheet, such as the heading sizes.
class PrintRender : public PrintFixture {
protected:
    orlith_model::features::PrintSettings& settings(std::size_t sheet_index = 0) {
        return book.sheet_mut(sheet_index)->print;
    }

    // The sheet as the page layout cuts it.
    SheetLayout laid_out(std::size_t sheet_index = 0) {
        return *orlith_pages::layout_sheet(book, sheet_index, {}, std::nullopt);
    }

    // One page of the given bands, with the sheet's own setup.
    SheetLayout page_of(Band rows, Band cols, std::size_t sheet_index = 0) {
        // The real layout supplies the rest of the setup; only its bands and pages are replaced.
        // Bands are zero-based and include both ends, so rows {0, 1} print as 1 and 2. A page
        // names its bands by index, hence {0, 0}.
        SheetLayout layout = laid_out(sheet_index);
        layout.row_bands = {rows};
        layout.col_bands = {cols};
        layout.pages = {{0, 0}};
        return layout;
    }

    orlith_pdf::PdfDoc document(const std::vector<SheetLayout>& layouts, std::string_view title = "Book1") {
        return orlith_pages::render_document(book, layouts, title, "/tmp/Book1.xlsx",
                                             orlith_engine::shown_cells());
    }

    std::vector<Printed> pages(const std::vector<SheetLayout>& layouts) {
        std::vector<Printed> out;
        for (const orlith_pdf::Page& page : document(layouts).pages) out.push_back(read(page.content, page.height));
        return out;
    }

    Printed only_page(const SheetLayout& layout) {
        auto all = pages({layout});
        // EXPECT is used since the ASSERT macros need a void function. With no page an empty
        // Printed goes back, as front() on an empty vector is undefined.
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? Printed{} : all.front();
    }

    void hide_col(std::uint32_t col) { sheet().cols.make_mut()[col].hidden = true; }
};

TEST_F(PrintRender, ScaleShrinksGeometryAndText) {
    put("A1", Value::from("x"));
    settings().gridlines = true;
    const Printed full = only_page(page_of({0, 1}, {0, 2}));
    settings().scale = 50;
    const Printed half = only_page(page_of({0, 1}, {0, 2}));

    // Three columns have four edges: 0, 48, 96 and 144 points from the margin at full scale, 0,
    // 24, 48 and 72 at 50 percent. The margin itself does not shrink.
    const std::vector<float> xs_full = vertical_xs(full), xs_half = vertical_xs(half);
    ASSERT_EQ(xs_full.size(), 4u);
    ASSERT_EQ(xs_half.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(xs_full[i] - LEFT, 48.0f * static_cast<float>(i), NEAR);
        EXPECT_NEAR(xs_half[i] - LEFT, 24.0f * static_cast<float>(i), NEAR);
    }
    ASSERT_NE(run_of(half, "x"), nullptr);
    EXPECT_NEAR(run_of(half, "x")->size, run_of(full, "x")->size / 2, NEAR);
    // Gridline width follows the scale within its bounds.
    EXPECT_NEAR(full.rules.front().width, 0.35f, NEAR);
    EXPECT_NEAR(half.rules.front().width, 0.175f, NEAR);
}

TEST_F(PrintRender, PrintTitlesRepeatAboveLaterBands) {
    struct Case {
        const char* name;
        Band titles;
        Band band;
        Texts numbers;
    };
    // Title rows print ahead of the band only where they lie above its first row. Titles {0, 4}
    // with band {2, 3} give rows 1 and 2 from the titles, then 3 and 4 from the band; row 5 is a
    // title row below the band's start and is left out.
    const Case cases[] = {
        {"band below the titles", {0, 1}, {39, 41}, {"1", "2", "40", "41", "42"}},
        {"band holding the titles", {0, 1}, {0, 2}, {"1", "2", "3"}},
        {"band inside the titles", {0, 4}, {2, 3}, {"1", "2", "3", "4"}},
    };
    // The row headings tell which rows are on the page, so no cells need filling in.
    settings().headings = true;
    for (const Case& c : cases) {
        settings().title_rows = c.titles;
        const Printed page = only_page(page_of(c.band, {0, 0}));
        EXPECT_EQ(texts_where(page, is_number), c.numbers) << c.name;
    }
}

TEST_F(PrintRender, HeadingsFrameTheFirstSegments) {
    settings().headings = true;
    settings().title_rows = Band{0, 0};
    settings().title_cols = Band{0, 0};
    const SheetLayout layout = page_of({4, 5}, {2, 3});
    const Printed page = only_page(layout);

    // Letters over the first row segment only, numbers beside the first column segment only.
    EXPECT_EQ(texts_where(page, is_letters), (Texts{"A", "C", "D"}));
    EXPECT_EQ(texts_where(page, is_number), (Texts{"1", "5", "6"}));

    // Layout sizes are in pixels; 0.75 turns them into points, as a 64 pixel column is 48 points
    // wide.
    const float k = 0.75f;
    const float corner_w = layout.heading_width * k, corner_h = layout.heading_height * k;
    ASSERT_GT(corner_w, 0);
    ASSERT_GT(corner_h, 0);
    // The corner box is the last heading box: left of the letters, above the numbers.
    std::vector<Fill> boxes;
    for (const Fill& fill : page.fills)
        if (heading_fill(fill)) boxes.push_back(fill);
    // Three letter boxes, three number boxes and the corner.
    ASSERT_EQ(boxes.size(), 7u);
    const Clip corner = boxes.back().rect;
    EXPECT_NEAR(corner.x, LEFT, NEAR);
    EXPECT_NEAR(corner.y, TOP, NEAR);
    EXPECT_NEAR(corner.w, corner_w, NEAR);
    EXPECT_NEAR(corner.h, corner_h, NEAR);
    EXPECT_NEAR(run_of(page, "A")->baseline, TOP + corner_h / 2 + 0.35f * 9, NEAR);
    EXPECT_GT(run_of(page, "A")->x, LEFT + corner_w);
    EXPECT_LT(run_of(page, "1")->x, LEFT + corner_w);
    EXPECT_GT(run_of(page, "1")->baseline, TOP + corner_h);
}

TEST_F(PrintRender, HiddenColumnsTakeNoRoom) {
    settings().headings = true;
    settings().gridlines = true;
    hide_col(1);
    const SheetLayout layout = page_of({0, 0}, {0, 2});
    const Printed page = only_page(layout);
    EXPECT_EQ(texts_where(page, is_letters), (Texts{"A", "C"}));
    const float x0 = LEFT + layout.heading_width * 0.75f;
    const std::vector<float> xs = vertical_xs(page);
    // The hidden column B has no width but keeps its edge: its right edge falls on its left one,
    // which gives two rules at x0 + 48 and puts C's right edge at x0 + 96.
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], x0, NEAR);
    EXPECT_NEAR(xs[1], x0 + 48, NEAR);
    EXPECT_NEAR(xs[2], x0 + 48, NEAR);
    EXPECT_NEAR(xs[3], x0 + 96, NEAR);
}

TEST_F(PrintRender, PagesWithoutCellsKeepTheirFrame) {
    struct Case {
        const char* name;
        bool hide_all;
        Texts letters;
        bool rules;
    };
    const Case cases[] = {
        {"empty unformatted cells", false, {"A", "B"}, true},
        {"every column hidden", true, {}, false},
    };
    for (const Case& c : cases) {
        // A new book for each case, so the columns hidden in one do not carry over to another.
        book = orlith_model::workbook::Workbook::make();
        sheet().show_gridlines = false;  // the screen's setting does not print
        settings().gridlines = true;
        settings().headings = true;
        settings().header = "&CTop";
        settings().footer = "&CBottom";
        if (c.hide_all) {
            put("A1", Value::from("unseen"));
            hide_col(0);
            hide_col(1);
        }
        // page_of names the page itself, so the test does not rest on whether the layout would
        // give a page to a sheet with nothing to show.
        const Printed page = only_page(page_of({0, 1}, {0, 1}));
        EXPECT_EQ(texts_where(page, is_letters), c.letters) << c.name;
        EXPECT_EQ(texts_where(page, is_number), (Texts{"1", "2"})) << c.name;
        EXPECT_NE(run_of(page, "Top"), nullptr) << c.name;
        EXPECT_NE(run_of(page, "Bottom"), nullptr) << c.name;
        EXPECT_EQ(run_of(page, "unseen"), nullptr) << c.name;
        EXPECT_EQ(!page.rules.empty(), c.rules) << c.name;
    }
}

TEST_F(PrintRender, CentringWithinThePrintableArea) {
    struct Case {
        const char* name;
        Band cols;
        float margin;  // left and right, points
        float first_x;
    };
    // A is 12 points wide; printable width 511.2, or 36 when the margins leave less.
    const Case cases[] = {
        {"tiny range", {0, 0}, LEFT, LEFT + (511.2f - 12) / 2},
        {"wider than the page", {0, 30}, LEFT, LEFT},
        {"margins leaving under 36", {0, 0}, 290, 290 + (36.0f - 12) / 2},
    };
    settings().gridlines = true;
    settings().center_h = true;
    settings().center_v = true;
    sheet().cols.make_mut()[0].size = 16;
    for (const Case& c : cases) {
        SheetLayout layout = page_of({0, 0}, c.cols);
        // Set in points on the finished layout. Margins of 290 leave 612 - 580 = 32 points, so the
        // width used is 36 and the cells start at 290 + 12 = 302. For 31 columns, 1452 points
        // wide, the start stays at the margin instead of moving to its left.
        layout.page_margins[0] = layout.page_margins[1] = c.margin;
        const Printed page = only_page(layout);
        ASSERT_FALSE(page.rules.empty()) << c.name;
        EXPECT_NEAR(vertical_xs(page).front(), c.first_x, NEAR) << c.name;
    }
    // One row of 15 points in a printable height of 684.
    const Printed page = only_page(page_of({0, 0}, {0, 0}));
    EXPECT_NEAR(page.rules.front().y1, TOP + (684.0f - 15) / 2, NEAR);
}

TEST_F(PrintRender, HeaderAndFooterFollowTheDocumentPageNumber) {
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    settings(0).header = "&C&A &P of &N";
    auto& second = settings(1);
    second.different_first = true;
    second.first_header = "&CFirst &P of &N";
    second.different_odd_even = true;
    second.header = "&Codd &P";
    second.even_header = "&Ceven &P";

    SheetLayout one = page_of({0, 0}, {0, 0}, 0);
    SheetLayout two = page_of({0, 0}, {0, 0}, 1);
    // A page whose band is gone is not drawn but keeps its number.
    two.pages = {{0, 0}, {0, 0}, {7, 0}, {0, 0}};
    // The document counts five pages, and the one naming row band 7 is number 4, so 1, 2, 3 and 5
    // print. The first-page header goes by the page's place in its sheet, odd and even by its
    // number in the document: page 3 is the second page of Sheet2, yet odd.
    const std::vector<Printed> printed = pages({one, two});
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_NE(run_of(printed[0], "Sheet1 1 of 5"), nullptr);
    EXPECT_NE(run_of(printed[1], "First 2 of 5"), nullptr);
    EXPECT_NE(run_of(printed[2], "odd 3"), nullptr);
    EXPECT_NE(run_of(printed[3], "odd 5"), nullptr);

    second.different_first = false;
    const std::vector<Printed> again = pages({one, page_of({0, 0}, {0, 0}, 1)});
    EXPECT_NE(run_of(again[1], "even 2"), nullptr);
}

TEST_F(PrintRender, HeaderAndFooterLinesAndSizes) {
    std::string thirty;
    for (int i = 1; i <= 30; ++i) thirty += (i > 1 ? "\n" : "") + std::to_string(i);
    // The numbers follow the size code directly, so the header begins &L&2001 and then breaks the
    // line. The first line prints as "1" only if the code takes three digits for the size and
    // leaves the fourth as text.
    settings().header = "&L&200" + thirty;
    settings().footer = "&Rfirst\nlast";
    const Printed page = only_page(page_of({0, 0}, {0, 0}));

    std::vector<const TextRun*> header;
    for (const TextRun& run : page.runs)
        if (is_number(run.text)) header.push_back(&run);
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header.back()->text, "20");
    EXPECT_NEAR(header[0]->size, 72, NEAR);
    EXPECT_NEAR(header[0]->x, LEFT, NEAR);
    EXPECT_NEAR(header[0]->baseline, 21.6f + 0.8f * 72, NEAR);
    EXPECT_NEAR(header[1]->baseline, 21.6f + 0.8f * 72 + 1.2f * 72, NEAR);

    const TextRun* first = run_of(page, "first");
    const TextRun* last = run_of(page, "last");
    ASSERT_TRUE(first && last);
    EXPECT_NEAR(last->size, 10, NEAR);
    // The footer grows upwards: its last line is fixed at 768.2 and the earlier one stands 1.2 ×
    // 10 points above it.
    EXPECT_NEAR(last->baseline, 792 - 21.6f - 2.2f, NEAR);
    EXPECT_NEAR(first->baseline, 792 - 21.6f - 2.2f - 12, NEAR);
    EXPECT_NEAR(last->x + orlith_pdf::text_width(orlith_pdf::Font{}, "last", 10), 612 - LEFT, 0.01f);
}

TEST_F(PrintRender, DocumentInfoAndRightToLeft) {
    // The title passed in serves only while the book has none of its own.
    EXPECT_EQ(document({laid_out()}, "Book7").info.title, "Book7");
    book.props.title = "Quarterly";
    book.props.author = "Ann";
    const orlith_pdf::PdfDoc doc = document({laid_out()}, "Book7");
    EXPECT_EQ(doc.info.title, "Quarterly");
    EXPECT_EQ(doc.info.author, "Ann");

    sheet().right_to_left = true;
    put("A1", Value::from("first"));
    put("B1", Value::from("second"));
    const Printed page = only_page(laid_out());
    ASSERT_TRUE(run_of(page, "first") && run_of(page, "second"));
    // The right-to-left view does not mirror the page: A still prints left of B, 1.5 points in
    // from the left margin.
    EXPECT_LT(run_of(page, "first")->x, run_of(page, "second")->x);
    EXPECT_NEAR(run_of(page, "first")->x, LEFT + 1.5f, 0.01f);
}

}  // namespace
