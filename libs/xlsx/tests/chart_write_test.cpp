#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../src/chart/write_parts.h"
#include "orlith_xlsx/chart/data.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/chart/write.h"
#include "orlith_xlsx/xml/parse.h"
#include "show_chart.h"

// Chart parts as written: data elements with their caches, each element of the part,
// and whole charts read back by the chart reader.
using namespace orlith_xlsx;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::LineDash;
using orlith_model::features::Series;
using orlith_model::features::Trendline;
using orlith_model::features::TrendlineKind;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;
using orlith_xlsx::testing::show;

namespace {

// Sales: A1 1, A2 "x", A3 empty, A4 #DIV/0!, C10 5 (used range A1:C10). Big: A1 and
// Z5000 set. R&D: A1 "a<b". Blank: nothing.
Workbook data_book() {
    auto book = Workbook::make();
    Sheet& sales = *book.sheet_mut(0);
    sales.name = "Sales";
    sales.cells.set(0, 0, Cell{Value::number(1), {}, 0});
    sales.cells.set(1, 0, Cell{Value::from("x"), {}, 0});
    sales.cells.set(3, 0, Cell{Value::error(CellError::Div0), {}, 0});
    sales.cells.set(9, 2, Cell{Value::number(5), {}, 0});
    book.sheets.push_back(SheetHandle(Sheet::make("Big")));
    book.sheet_mut(1)->cells.set(0, 0, Cell{Value::number(1), {}, 0});
    book.sheet_mut(1)->cells.set(4999, 25, Cell{Value::number(2), {}, 0});
    book.sheets.push_back(SheetHandle(Sheet::make("R&D")));
    book.sheet_mut(2)->cells.set(0, 0, Cell{Value::from("a<b"), {}, 0});
    book.sheets.push_back(SheetHandle(Sheet::make("Blank")));
    return book;
}

const std::string GENERAL = "<c:formatCode>General</c:formatCode>";

std::string pt(int index, const std::string& v) {
    return "<c:pt idx=\"" + std::to_string(index) + "\"><c:v>" + v + "</c:v></c:pt>";
}
std::string count(int n) { return "<c:ptCount val=\"" + std::to_string(n) + "\"/>"; }

struct DataCase {
    bool numeric;  // num_data("val", …), else str_data("cat", …)
    std::string text;
    std::string want;
};

}  // namespace

TEST(ChartData, LiteralsAndReferencesWithTheirCaches) {
    const auto book = data_book();
    const DataCase cases[] = {
        {true, "", "<c:val><c:numLit>" + count(0) + "</c:numLit></c:val>"},
        {true, " {1,x,3} ", "<c:val><c:numLit>" + GENERAL + count(3) + pt(0, "1") + pt(2, "3") + "</c:numLit></c:val>"},
        {true, "{1;2.50, 1e3}", "<c:val><c:numLit>" + GENERAL + count(3) + pt(0, "1") + pt(1, "2.5") + pt(2, "1000") +
                                   "</c:numLit></c:val>"},
        {true, "{}", "<c:val><c:numLit>" + GENERAL + count(1) + "</c:numLit></c:val>"},
        {false, "{}", "<c:cat><c:strLit>" + count(1) + pt(0, "") + "</c:strLit></c:cat>"},
        {false, R"({"a,b", c})", "<c:cat><c:strLit>" + count(2) + pt(0, "a,b") + pt(1, "c") + "</c:strLit></c:cat>"},
        {false, R"({"say ""hi"""})", "<c:cat><c:strLit>" + count(1) + pt(0, "say \"hi\"") + "</c:strLit></c:cat>"},
        {false, R"({ x y ; "a" "b" ,<z>})",
         "<c:cat><c:strLit>" + count(3) + pt(0, "x y") + pt(1, "ab") + pt(2, "&lt;z&gt;") + "</c:strLit></c:cat>"},
        // Whole columns are cut to the used range before the count.
        {true, "A:A", "<c:val><c:numRef><c:f>A:A</c:f><c:numCache>" + GENERAL + count(10) + pt(0, "1") +
                          "</c:numCache></c:numRef></c:val>"},
        {true, "Big!A1:Z5000", "<c:val><c:numRef><c:f>Big!A1:Z5000</c:f></c:numRef></c:val>"},
        {true, "sales!$A$1:$A$3", "<c:val><c:numRef><c:f>sales!$A$1:$A$3</c:f><c:numCache>" + GENERAL + count(3) +
                                      pt(0, "1") + "</c:numCache></c:numRef></c:val>"},
        {false, "A1:A4", "<c:cat><c:strRef><c:f>A1:A4</c:f><c:strCache>" + count(4) + pt(0, "1") + pt(1, "x") +
                             pt(3, "#DIV/0!") + "</c:strCache></c:strRef></c:cat>"},
        {false, "'R&D'!A1", "<c:cat><c:strRef><c:f>'R&amp;D'!A1</c:f><c:strCache>" + count(1) + pt(0, "a&lt;b") +
                                "</c:strCache></c:strRef></c:cat>"},
        // A sheet without a used range keeps the whole rectangle.
        {true, "Blank!A1:B2", "<c:val><c:numRef><c:f>Blank!A1:B2</c:f><c:numCache>" + GENERAL + count(4) +
                                  "</c:numCache></c:numRef></c:val>"},
        {true, "Blank!A:A", "<c:val><c:numRef><c:f>Blank!A:A</c:f></c:numRef></c:val>"},
        {false, "Nope!A1", "<c:cat><c:strRef><c:f>Nope!A1</c:f></c:strRef></c:cat>"},
        {false, "Sales:Big!A1", "<c:cat><c:strRef><c:f>Sales:Big!A1</c:f></c:strRef></c:cat>"},
        {false, "D20:E30", "<c:cat><c:strRef><c:f>D20:E30</c:f></c:strRef></c:cat>"},
        {false, "", "<c:cat><c:strRef><c:f></c:f></c:strRef></c:cat>"},
    };
    for (const auto& c : cases) {
        const auto got = c.numeric ? chart::num_data("val", c.text, book, 0) : chart::str_data("cat", c.text, book, 0);
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(ChartData, RefValuesOnlyForOneReferenceToOneSheet) {
    const auto book = data_book();
    const struct {
        std::size_t sheet;
        std::string text;
        int want;  // the number of values, -1 for none
    } cases[] = {
        {0, "A1:C10", 30}, {0, "=$C$1:$A$2", 6}, {0, "1:2", 6},      {1, "Sales!B:B", 10},
        {0, "Blank!A1", 1}, {3, "A1", 1},        {4, "A1", -1},      {0, "A1+1", -1},
        {0, "(A1)", -1},    {0, "SUM(A1)", -1},   {0, "A1:A2,B1", -1}, {0, "Big!A1:T9999", 100'000},
        {0, "Big!A1:U5000", -1},
    };
    for (const auto& c : cases) {
        const auto values = chart::ref_values(book, c.sheet, c.text);
        EXPECT_EQ(values ? static_cast<int>(values->size()) : -1, c.want) << c.text;
    }
    const auto values = chart::ref_values(book, 0, "A1:B2");
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (std::vector<Value>{Value::number(1), Value(), Value::from("x"), Value()}));
}
