#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orlith_model/features/protection.h"
#include "orlith_model/features/table.h"
#include "pivot_write_fixture.h"

namespace {

using orlith_core::value::Value;
using orlith_engine::testing::PivotBook;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::HAlign;
using orlith_model::style::PatternType;
namespace pivot = orlith_engine::pivot;

float report_col_width(const PivotBook& book, std::uint32_t col) {
    const auto& cols = *book.wb.sheet(1)->cols;
    const auto it = cols.find(col);
    return it != cols.end() && it->second.size ? *it->second.size : book.wb.sheet(1)->default_col_width;
}

TEST(PivotWrite, WorkedReportTakesItsLookAndWidths) {
    PivotBook book;
    const auto written = book.refresh();
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, PivotBook::range("A3:B6"));
    EXPECT_EQ(book.def().last_range, PivotBook::range("A3:B6"));
    EXPECT_EQ(book.text("A3") + "|" + book.text("B3") + "|" + book.text("A6") + "|" + book.text("B6"),
              "Row Labels|Sum of Sales|Grand Total|42");

    for (const char* caption : {"A3", "B3"}) {
        const auto& s = book.style(caption);
        EXPECT_TRUE(s.font.bold) << caption;
        EXPECT_EQ(s.fill.pattern, PatternType::Solid) << caption;
        EXPECT_EQ(s.fill.fg, Color::Theme(4, 800)) << caption;
        EXPECT_EQ(s.font.color, Color::Auto()) << caption;
        EXPECT_EQ(s.borders.bottom.style, BorderStyle::Thin) << caption;
        EXPECT_EQ(s.borders.bottom.color, Color::Theme(4, 400)) << caption;
        EXPECT_EQ(s.align.h, HAlign::General) << caption;
    }
    EXPECT_EQ(book.style("A4").align.h, HAlign::Left);
    EXPECT_FALSE(book.style("A4").font.bold);
    const auto& total_label = book.style("A6");
    const auto& total = book.style("B6");
    EXPECT_TRUE(total_label.font.bold && total.font.bold);
    EXPECT_EQ(total_label.borders.top.style, BorderStyle::Thin);
    EXPECT_EQ(total_label.borders.top.color, Color::Theme(4, 400));
    EXPECT_EQ(total.borders.top, total_label.borders.top);
    EXPECT_EQ(total_label.align.h, HAlign::Left);
    EXPECT_EQ(total.align.h, HAlign::General);

    EXPECT_NEAR(report_col_width(book, 0), 98.90, 0.01);
    EXPECT_NEAR(report_col_width(book, 1), 110.83, 0.01);
}

TEST(PivotWrite, ReportFiltersGoAboveTheAnchorWhenThereIsRoom) {
    const struct {
        std::vector<const char*> filters;
        const char* extent;
        std::vector<const char*> filter_cells;
        const char* header;
    } cases[] = {
        {{"City"}, "A1:B6", {"A1"}, "A3"},
        {{"City", "Sales"}, "A3:B9", {"A3", "A4"}, "A6"},
    };
    for (const auto& c : cases) {
        PivotBook book;
        for (const char* f : c.filters) book.def().filters.push_back({f, std::nullopt});
        const auto written = book.refresh();
        ASSERT_TRUE(written) << written.error();
        EXPECT_EQ(*written, PivotBook::range(c.extent)) << c.extent;
        for (std::size_t i = 0; i < c.filter_cells.size(); ++i)
            EXPECT_EQ(book.text(c.filter_cells[i]), c.filters[i]) << c.extent;
        EXPECT_EQ(book.text(c.header), "Row Labels") << c.extent;
    }
}

// Each case breaks the place of the worked report one way; nothing may change.
TEST(PivotWrite, RefusalsLeaveTheWorkbookAsItWas) {
    const auto put = [](PivotBook& b, std::size_t sheet, const char* a1, Value v) {
        const auto at = PivotBook::cell(a1);
        b.wb.sheet_mut(sheet)->set_value(at.row, at.col, std::move(v));
    };
    const struct {
        const char* name;
        std::function<void(PivotBook&)> setup;
        std::size_t sheet;
        std::size_t pivot;
        std::string message;
    } cases[] = {
        {"typed value in the way",
         [&](PivotBook& b) {
             put(b, 1, "C4", Value::number(1));
             b.def().columns.push_back(PivotBook::field("City"));
         },
         1, 0,
         "There's already data in Sheet2!C4. Do you want to replace it? (Run again with replace: true to overwrite.)"},
        {"spilled value in the way",
         [](PivotBook& b) {
             b.report_sheet().spill_ranges.make_mut().set(
                 PivotBook::cell("B1"),
                 orlith_core::Shared(orlith_core::value::Array::column({Value::number(1), Value::number(2),
                                                                        Value::number(3), Value::number(4)})));
         },
         1, 0,
         "There's already data in Sheet2!B3. Do you want to replace it? (Run again with replace: true to overwrite.)"},
        {"an extent no report of this size has",
         [&](PivotBook& b) {
             b.def().last_range = PivotBook::range("A1:XFD1048576");
             put(b, 1, "B5", Value::from("mine"));
         },
         1, 0,
         "There's already data in Sheet2!B5. Do you want to replace it? (Run again with replace: true to overwrite.)"},
        {"an extent without the anchor",
         [&](PivotBook& b) {
             b.def().last_range = PivotBook::range("B4:B5");
             put(b, 1, "B4", Value::from("mine"));
         },
         1, 0,
         "There's already data in Sheet2!B4. Do you want to replace it? (Run again with replace: true to overwrite.)"},
        {"over its source",
         [&](PivotBook& b) {
             put(b, 0, "D1", Value::from("Units"));
             auto def = b.def();
             def.source = "Sheet1!A1:D100";
             def.anchor = PivotBook::cell("C50");
             b.wb.sheet_mut(0)->pivots.push_back(def);
         },
         0, 0, "The PivotTable report can't overlap its source data. Choose a different location."},
        {"past the last column", [](PivotBook& b) { b.def().anchor = PivotBook::cell("XFD1"); }, 1, 0,
         "The PivotTable report will not fit on the sheet. Choose a different location."},
        {"past the last row", [](PivotBook& b) { b.def().anchor = PivotBook::cell("A1048574"); }, 1, 0,
         "The PivotTable report will not fit on the sheet. Choose a different location."},
        {"over another report",
         [](PivotBook& b) {
             auto other = b.def();
             other.name = "PivotTable2";
             other.anchor = PivotBook::cell("B6");
             other.last_range = PivotBook::range("B6:C9");
             b.report_sheet().pivots.push_back(other);
         },
         1, 0, "A PivotTable report cannot overlap another PivotTable report."},
        {"over a table",
         [](PivotBook& b) {
             orlith_model::features::Table table;
             table.name = "Table1";
             table.range = PivotBook::range("B6:C7");
             b.report_sheet().tables.push_back(table);
         },
         1, 0, "A PivotTable report cannot overlap a table."},
        {"protected sheet", [](PivotBook& b) { b.report_sheet().protection = orlith_model::features::SheetProtection{}; },
         1, 0, "The cell or chart you're trying to change is on a protected sheet."},
        {"no such pivot table", [](PivotBook&) {}, 1, 1, "There's no such PivotTable."},
        {"no such sheet", [](PivotBook&) {}, 2, 0, "There's no such PivotTable."},
    };
    for (const auto& c : cases) {
        PivotBook book;
        c.setup(book);
        const std::string before = book.document();
        const auto written = pivot::refresh(book.wb, c.sheet, c.pivot, false);
        ASSERT_FALSE(written) << c.name;
        EXPECT_EQ(written.error(), c.message) << c.name;
        EXPECT_EQ(book.document(), before) << c.name;
    }
}

TEST(PivotWrite, StyleOnlyCellsNeverBlockAndReplaceOverwrites) {
    PivotBook book;
    const auto filled = book.wb.styles.derive(0, [](orlith_model::style::Style& s) {
        s.fill = {PatternType::Solid, Color::Rgb(0xFF0000), Color::Auto()};
    });
    book.report_sheet().set_style(4, 1, filled);  // B5
    ASSERT_TRUE(book.refresh());
    EXPECT_EQ(book.style("B5").fill.pattern, PatternType::None);

    book.report_sheet().set_value(3, 2, Value::from("typed"));  // C4
    book.def().columns.push_back(PivotBook::field("City"));
    ASSERT_FALSE(book.refresh());
    const auto written = book.refresh(true);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(book.text("C4"), "Boston");
}

TEST(PivotWrite, RewritesLeaveNothingBehind) {
    PivotBook book;
    ASSERT_TRUE(book.refresh());
    book.report_sheet().set_value(3, 1, Value::from("edited"));  // B4, inside its own extent
    ASSERT_TRUE(book.refresh()) << "its own cells never ask";
    EXPECT_EQ(book.text("B4"), "15");


    // Wider with City across, then one region without City: fewer rows and columns.
    book.def().columns.push_back(PivotBook::field("City"));
    ASSERT_EQ(book.refresh(true).value(), PivotBook::range("A3:E7"));
    book.def().columns.clear();
    book.def().filters.push_back({"Region", std::vector<std::string>{"East"}});
    const auto shrunk = book.refresh();
    ASSERT_TRUE(shrunk) << shrunk.error();
    EXPECT_EQ(*shrunk, PivotBook::range("A3:B5"));
    const auto used = book.wb.sheet(1)->used_range();
    ASSERT_TRUE(used);
    EXPECT_EQ(*used, *shrunk) << "nothing left of the wider report";
}

TEST(PivotWrite, ClearOutputEmptiesOnlyATrustedExtent) {
    PivotBook book;
    ASSERT_TRUE(book.refresh());
    book.report_sheet().charts.push_back({});
    const float width = report_col_width(book, 0);
    pivot::clear_output(book.wb, 1, 0);
    EXPECT_FALSE(book.def().last_range);
    EXPECT_FALSE(book.wb.sheet(1)->used_range());
    EXPECT_EQ(report_col_width(book, 0), width);
    EXPECT_EQ(book.wb.sheet(1)->charts.size(), 1u);
    book.report_sheet().set_value(3, 1, Value::from("typed"));  // B4
    EXPECT_FALSE(book.refresh()) << "a cleared report no longer owns its old cells";

    PivotBook wide;
    wide.def().last_range = PivotBook::range("A1:XFD1048576");
    wide.report_sheet().set_value(20, 5, Value::from("mine"));  // F21
    pivot::clear_output(wide.wb, 1, 0);
    EXPECT_EQ(wide.text("F21"), "mine");

    PivotBook absent;  // no report, no pivot table, no sheet: nothing to do
    const std::string before = absent.document();
    for (const auto& [sheet, index] : {std::pair<std::size_t, std::size_t>{1, 0}, {1, 3}, {7, 0}})
        pivot::clear_output(absent.wb, sheet, index);
    EXPECT_EQ(absent.document(), before);
}

TEST(PivotWrite, ColumnsOnlyWiden) {
    const std::string long_label(200, 'x');
    const struct {
        const char* name;
        std::function<void(PivotBook&)> setup;
        float expect;
        bool hidden;
    } cases[] = {
        {"already wider", [](PivotBook& b) { b.report_sheet().cols.make_mut()[0].size = 200.0f; }, 200.0f, false},
        {"long labels",
         [&](PivotBook& b) { b.wb.sheet_mut(0)->set_value(1, 0, Value::from(long_label)); }, 320.0f, false},
        {"hidden", [](PivotBook& b) { b.report_sheet().cols.make_mut()[0].hidden = true; }, 98.90f, true},
    };
    for (const auto& c : cases) {
        PivotBook book;
        c.setup(book);
        ASSERT_TRUE(book.refresh()) << c.name;
        EXPECT_NEAR(report_col_width(book, 0), c.expect, 0.01) << c.name;
        EXPECT_EQ(book.wb.sheet(1)->cols->at(0).hidden, c.hidden) << c.name;
    }
}

TEST(PivotWrite, StylesAddedDoNotGrowWithTheReport) {
    const auto added = [](std::uint32_t regions) {
        PivotBook book;
        auto& data = *book.wb.sheet_mut(0);
        for (std::uint32_t r = 1; r <= regions; ++r) {
            data.set_value(r, 0, Value::from("Region " + std::to_string(r)));
            data.set_value(r, 2, Value::number(r));
        }
        book.def().source = "Sheet1!A1:C" + std::to_string(regions + 1);
        const std::size_t before = book.wb.styles.size();
        EXPECT_TRUE(book.refresh());
        const std::size_t first = book.wb.styles.size() - before;
        EXPECT_TRUE(book.refresh());
        EXPECT_EQ(book.wb.styles.size() - before, first) << "a second refresh adds none";
        return first;
    };
    EXPECT_EQ(added(4), added(500));
}

}  // namespace
