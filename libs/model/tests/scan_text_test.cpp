#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <orlith_model/scan/text.h>
#include <orlith_model/sheet/workbook.h>

#include "scan_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::scan;

using namespace orlith_model::scan::testing;

// A workbook whose first sheet holds the cells, and display helpers that show
// each position's text from a table and hide the formulas of chosen cells.
class TextScan : public ::testing::Test {
protected:
    TextScan() : book(workbook::Workbook::make()) {
        sheet::Sheet& sheet = *book.sheet_mut(0);
        sheet.cells.set(0, 0, formula_cell("SUM(A2:A3)", Value::number(3)));    // A1
        sheet.cells.set(0, 1, formula_cell("SUM(B2:B3)", Value::number(0.5))); // B1, hidden
        sheet.cells.set(1, 0, value_cell(Value::number(0.5), 9));              // A2, shown as 50%
        sheet.cells.set(2, 0, value_cell(Value(), 9));                         // A3, style only
        shown = {{at("A1"), "3"}, {at("B1"), "50%"}, {at("A2"), "50%"}, {at("A3"), ""}};
        hidden = {at("B1")};
        display.formula_hidden = [this](const workbook::Workbook&, std::size_t, std::uint32_t row, std::uint32_t col) {
            return hidden.contains(CellRef{row, col});
        };
        display.cell_text = [this](const workbook::Workbook&, std::size_t, std::uint32_t row, std::uint32_t col) {
            return shown.at(CellRef{row, col});
        };
    }

    std::vector<TextEntry> find(FindQuery query) { return find_cells(book, 0, query, display); }

    workbook::Workbook book;
    std::map<CellRef, std::string> shown;
    std::set<CellRef> hidden;
    CellDisplay display;
};

TEST_F(TextScan, FindSearchesVisibleFormulasOrTheShownText) {
    EXPECT_EQ(find({.what = "sum"}), (std::vector<TextEntry>{{at("A1"), "=SUM(A2:A3)"}}));
    EXPECT_TRUE(find({.what = "sum", .match_case = true}).empty());
    EXPECT_TRUE(find({.what = "sum", .look_in_values = true}).empty());
    // A constant is searched by its shown text in either mode, and so is a hidden formula.
    for (bool values : {false, true}) {
        EXPECT_EQ(find({.what = "50%", .look_in_values = values}),
                  (std::vector<TextEntry>{{at("B1"), "50%"}, {at("A2"), "50%"}}));
        EXPECT_TRUE(find({.what = "0.5", .look_in_values = values}).empty());
    }
    // "*" takes every stored cell, the style-only one too.
    EXPECT_EQ(find({.what = "*", .look_in_values = true}).size(), 4u);
    EXPECT_TRUE(find_cells(book, 1, {.what = "*"}, display).empty());
}

TEST_F(TextScan, InputTextsListEveryStoredCellAndBlankPictures) {
    sheet::Sheet& sheet = *book.sheet_mut(0);
    sheet.cells.set(3, 0, value_cell(Value::from("photo")));
    sheet.cell_pictures.make_mut()[at("A4")] = orlith_core::Shared<cell::CellPicture>();
    EXPECT_EQ(input_texts(sheet), (std::vector<TextEntry>{{at("A1"), "=SUM(A2:A3)"},
                                                          {at("B1"), "=SUM(B2:B3)"},
                                                          {at("A2"), "0.5"},
                                                          {at("A3"), ""},
                                                          {at("A4"), ""}}));
    EXPECT_TRUE(input_texts(*workbook::Workbook::make().sheet(0)).empty());
}

}  // namespace
