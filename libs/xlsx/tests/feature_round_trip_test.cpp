// A workbook built with every kind of sheet feature, saved and read back: what comes
// back equals what was built, apart from what saving folds (priorities renumbered,
// table names made valid, dates not in the date-time form dropped).

#include <gtest/gtest.h>

#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"

using namespace orlith_xlsx;
using namespace orlith_model::features;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::style::Color;
using orlith_model::workbook::Workbook;

namespace {

RangeRef range(std::string_view a1) { return *RangeRef::parse(a1); }

RuleStyle look(std::uint32_t rgb) {
    orlith_model::style::Style style;
    style.font.color = Color::Rgb(rgb);
    return {orlith_core::Shared<orlith_model::style::Style>(style)};
}

CondFormat format(std::string_view a1, CfRule rule, std::uint32_t priority) {
    return {{range(a1)}, std::move(rule), priority, false};
}

Workbook built() {
    Workbook book = Workbook::make();
    auto& s = *book.sheet_mut(0);
    s.merges = {range("C1:D2")};
    CfRule::CellIs between;
    between.b = "10";
    between.a = "1";
    CfRule::Top10 top;
    top.rank = 3;
    top.bottom = true;
    CfRule::AboveAverage below;
    below.below = true;
    below.std_dev = 1;
    CfRule::DataBar bar;
    bar.min = CfValueKind::Min{};
    bar.max = CfValueKind::Percentile{90};
    bar.color = Color::Rgb(0x123456);
    bar.show_value = true;
    CfRule::ColorScale scale;
    scale.stops = {{CfValueKind::Min{}, Color::Rgb(0xFF0000)}, {CfValueKind::Max{}, Color::Rgb(0x00FF00)}};
    CfRule::IconSet icons;
    icons.set = "3Arrows";
    icons.thresholds = {CfValueKind::Percent{0}, CfValueKind::Percent{33}, CfValueKind::Percent{67}};
    icons.show_value = true;
    s.cond_formats = {
        format("A1:A9", CfRule::CellIs{between.op, between.a, between.b, look(0xFF0000)}, 10),
        format("B1:B9", CfRule::Expression{"A1>2", look(0x00FF00)}, 20),
        format("C1:C9", CfRule::ContainsText{"x\"y", look(0x0000FF)}, 30),
        format("C1:C9", CfRule::NotContainsText{"z", look(0x0000FF)}, 31),
        format("C1:C9", CfRule::BeginsWith{"a", look(0x0000FF)}, 32),
        format("C1:C9", CfRule::EndsWith{"b", look(0x0000FF)}, 33),
        format("D1:D9", CfRule::Blanks{look(1)}, 40),
        format("D1:D9", CfRule::NoBlanks{look(2)}, 41),
        format("D1:D9", CfRule::Errors{look(3)}, 42),
        format("D1:D9", CfRule::NoErrors{look(4)}, 43),
        format("E1:E9", CfRule::Duplicate{look(5)}, 50),
        format("E1:E9", CfRule::Unique{look(6)}, 51),
        format("F1:F9", CfRule::Top10{top.bottom, top.percent, top.rank, look(7)}, 60),
        format("F1:F9", CfRule::AboveAverage{below.below, below.equal, below.std_dev, look(8)}, 61),
        format("G1:G9", CfRule::TimePeriod{"lastWeek", look(9)}, 70),
        format("H1:H9", scale, 80),
        format("I1:I9", bar, 90),
        format("J1:J9", icons, 100),
    };
    Validation list;
    list.ranges = {range("K1:K9")};
    list.kind = ValidationKind::List;
    list.f1 = "a,b";
    list.in_cell_dropdown = true;
    Validation whole;
    whole.ranges = {range("L1"), range("L3:L4")};
    whole.kind = ValidationKind::Whole;
    whole.op = CfOperator::GreaterOrEqual;
    whole.f1 = "A1*2";
    whole.error_style = ErrorStyle::Warning;
    whole.show_error = true;
    whole.error_message = "too small";
    s.validations = {list, whole};
    s.autofilter = AutoFilter{range("A1:B9"), {{1, FilterCriterion::Custom{{">=", "5"}, std::nullopt, false}}}};
    Table table;
    table.id = 1;
    table.name = "Stock";
    table.range = range("N1:O4");
    table.header_row = true;
    table.totals_row = true;
    table.filter_button = true;
    table.style = "TableStyleLight9";
    table.columns = {TableColumn{"Part", TotalsFn::None, "Total", {}, {}, {}},
                     TableColumn{"Qty", TotalsFn::Sum, {}, {}, {}, {}}};
    Table spaced;
    spaced.id = 2;
    spaced.name = "My Table";
    spaced.range = range("Q1:Q3");
    spaced.header_row = true;
    spaced.style = "TableStyleLight1";
    spaced.columns = {TableColumn{"Q", TotalsFn::None, {}, {}, {}, {}}};
    s.tables = {table, spaced};
    s.cells.set(0, 16, orlith_model::cell::Cell{orlith_core::value::Value::from("Q"), {}, 0});
    s.cells.set(0, 13, orlith_model::cell::Cell{orlith_core::value::Value::from("Part"), {}, 0});
    s.cells.set(0, 14, orlith_model::cell::Cell{orlith_core::value::Value::from("Qty"), {}, 0});
    auto& links = s.hyperlinks.make_mut();
    links[{10, 0}] = {"https://example.com/", std::string("tip"), true, std::nullopt};
    links[{11, 0}] = {"Sheet1!A1", std::nullopt, false, std::nullopt};
    auto& comments = s.comments.make_mut();
    comments[{12, 0}] = Comment{"Ann", "note", {}, false, false, true, {}, nullptr};
    comments[{13, 0}] = Comment{"Bo", "thread", {{"Cy", "reply"}}, true, true, false,
                                {"2024-01-31T12:00:00Z", "2024-02-01T08:00:00Z"}, nullptr};
    s.sparklines = {{{0, 20}, "Sheet1!A1:E1", SparklineKind::Column, Color::Rgb(0x112233), true}};
    s.protection.emplace();
    s.protection->sort = true;
    s.protection->select_locked = true;
    s.protection->password = orlith_model::password::PasswordHash(std::uint16_t{0x1234});
    s.edit_ranges = {{"Free", {range("A20:B21")}, std::nullopt, std::nullopt}};
    s.print.paper = "A4";
    s.print.orientation = Orientation::Landscape;
    s.print.scale = 75;
    s.print.margins = {0.8, 0.7, 1.0, 1.0 / 3, 0.3, 0.25};
    s.print.gridlines = true;
    s.print.header = "&CTitle";
    s.print.row_breaks = {10, 20};
    s.print.col_breaks = {5};
    return book;
}

}  // namespace

TEST(FeatureRoundTrip, EveryKindComesBackAsBuilt) {
    const Workbook book = built();
    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    ASSERT_TRUE(bytes) << bytes.error().display();
    const auto read = read::read_xlsx(*bytes);
    ASSERT_TRUE(read) << read.error().display();
    EXPECT_TRUE(read->report.warnings().empty());
    const auto& before = *book.sheet(0);
    const auto& after = *read->workbook.sheet(0);
    EXPECT_EQ(after.merges, before.merges);
    ASSERT_EQ(after.cond_formats.size(), before.cond_formats.size());
    for (std::size_t i = 0; i < before.cond_formats.size(); ++i) {
        CondFormat expected = before.cond_formats[i];
        expected.priority = std::uint32_t(i + 1);  // renumbered from 1 in the same order
        EXPECT_EQ(after.cond_formats[i], expected) << i;
    }
    EXPECT_EQ(after.validations, before.validations);
    EXPECT_EQ(after.autofilter, before.autofilter);
    auto tables = before.tables;
    tables[1].name = "My_Table";
    EXPECT_EQ(after.tables, tables);
    EXPECT_EQ(*after.hyperlinks, *before.hyperlinks);
    EXPECT_EQ(*after.comments, *before.comments);
    EXPECT_EQ(after.sparklines, before.sparklines);
    EXPECT_EQ(after.protection, before.protection);
    EXPECT_EQ(after.edit_ranges, before.edit_ranges);
    EXPECT_EQ(after.print, before.print);
}
