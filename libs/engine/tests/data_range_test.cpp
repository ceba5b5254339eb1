/*
 * Covers the helpers that settle what a data command works on: column_param reads which column is
 * meant, data_range picks the cells when no range is given, and guess_header decides whether the
 * first row is a heading. The tests call them directly on small workbooks built cell by cell,
 * without running a command.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/cmd/data.h"

namespace {

namespace data = orlith_engine::cmd::data;
using nlohmann::json;
using orlith_engine::testing::column;
using orlith_engine::testing::range;
using orlith_engine::testing::session_at;
using orlith_model::features::Table;
using orlith_model::workbook::Workbook;

TEST(ColumnParam, LettersOrAnOffset) {
    // Letters name a sheet column wherever the range starts, so "B" is 1. A number counts from the
    // range's first column: 2 from column B is 1 + 2 = 3. XFD, index 16383, is the last column, so
    // XFE is refused.
    const struct {
        json value;
        std::optional<std::uint32_t> at_b;  // the sheet column for a range starting at column B
    } cases[] = {
        {"B", 1},         {"$c", 2},     {"$$xfd", 16383}, {"XFE", std::nullopt}, {"B2", std::nullopt},
        {"ABCD", std::nullopt}, {"", std::nullopt}, {0, 1},      {2, 3},  {-1, std::nullopt},
        {1.5, std::nullopt},    {json(), std::nullopt},          {json::array({1}), std::nullopt},
        {4294967294u, 4294967295u}, {4294967295u, std::nullopt},  // past 32 bits once B is added
        {json(std::uint64_t{1} << 40), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto column = data::column_param(c.value);
        // A value can be refused at two points: when it is read, or when adding the start column
        // no longer fits 32 bits. Both end as an empty result.
        const std::optional<std::uint32_t> at = column ? column->in(1) : std::nullopt;
        EXPECT_EQ(at, c.at_b) << c.value.dump();
    }
    EXPECT_FALSE(data::column_param("B")->offset);
    EXPECT_TRUE(data::column_param(0)->offset);
}

Table table_over(std::string_view a1, bool header, bool totals) {
    Table table;
    table.name = "T";
    table.range = range(a1);
    table.header_row = header;
    table.totals_row = totals;
    return table;
}

TEST(DataRange, WhatACommandWorksOnWithoutARange) {
    // The data fills A1:C5. The table over A1:C6 loses its totals row and gives A1:C5, while E1:F2
    // has only a header and a totals row, so nothing would be left and it is used whole.
    const struct {
        const char* what;
        std::vector<Table> tables;
        const char* active;
        const char* selected;  // empty: the active cell alone
        json params;
        const char* expected;
    } cases[] = {
        {"a named range wins", {}, "A1", "", {{"range", "B2:C3"}}, "B2:C3"},
        {"a table stops above its totals row", {table_over("A1:C6", true, true)}, "B3", "", json::object(), "A1:C5"},
        {"a table without a data row is whole", {table_over("E1:F2", true, true)}, "E1", "", json::object(),
         "E1:F2"},
        {"a selection past the data is cut to it", {}, "A1", "A1:H40", json::object(), "A1:C5"},
        {"a selection outside the data stays", {}, "G10", "G10:H12", json::object(), "G10:H12"},
        {"one cell grows to its region", {}, "B2", "", json::object(), "A1:C5"},
    };
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        auto& sheet = *book.sheet_mut(0);
        for (const char* top : {"A1", "B1", "C1"}) column(sheet, top, {"h", "1", "2", "3", "4"});
        sheet.tables = c.tables;
        auto session = session_at(std::move(book), c.active);
        // Replaces only the selected ranges; the active cell stays where session_at put it.
        if (*c.selected) session.active_doc()->sel.ranges = {range(c.selected)};
        const auto got = data::data_range(session, c.params);
        ASSERT_TRUE(got) << c.what << ": " << got.error().message();
        EXPECT_EQ(got->a1(), c.expected) << c.what;
    }
}

TEST(DataRange, AnEmptySheetGivesTheActiveCell) {
    auto session = session_at(Workbook::make(), "C3");
    // With no data to cut this selection to, the answer falls back to the active cell and not to
    // B2:D4.
    session.active_doc()->sel.ranges = {range("B2:D4")};
    EXPECT_EQ(data::data_range(session, json::object())->a1(), "C3");
}

TEST(GuessHeader, TextOverDataOrABoldChange) {
    // One column is enough to make a heading: a bold B1 over a plain B2, or the text "c" over the
    // number 4. A single row is never one here, even when bold, as it has no row below to differ
    // from.
    const struct {
        const char* what;
        std::vector<std::string> col_a;
        std::vector<std::string> col_b;
        bool bold_b1;
        const char* range;
        bool header;
    } cases[] = {
        {"two text rows alike", {"a", "b"}, {"c", "d"}, false, "A1:B2", false},
        {"one bold heading", {"a", "b"}, {"c", "d"}, true, "A1:B2", true},
        {"a text over a number", {"a", "b"}, {"c", "4"}, false, "A1:B2", true},
        {"one row", {"a"}, {"c"}, true, "A1:B1", false},
    };
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        auto& sheet = *book.sheet_mut(0);
        column(sheet, "A1", c.col_a);
        column(sheet, "B1", c.col_b);
        if (c.bold_b1) {
            orlith_model::style::Style bold;
            bold.font.bold = true;
            sheet.set_style(0, 1, book.styles.intern(bold));
        }
        EXPECT_EQ(data::guess_header(book.styles, sheet, range(c.range)), c.header) << c.what;
    }
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    column(sheet, "A1", {"a", "1"});
    // Text over a number would pass as a heading by the cases above, but the table declares that
    // it has no header row, and that decides.
    sheet.tables = {table_over("A1:A2", false, false)};
    EXPECT_FALSE(data::guess_header(book.styles, sheet, range("A1:A2"))) << "a table says for itself";
}

}  // namespace
