/*
 * Runs `data.removeDuplicates` on small blocks and compares both its JSON answer and the block
 * read back as text. Each run starts from a fresh session, since the command changes the sheet.
 * Together the tests fix the order of events: the range is cut to the used cells, the header is
 * set aside, the rows are compared by their shown texts in the chosen columns, and the rows that
 * stay close up, leaving blanks at the bottom.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "data_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Each row of the block as "a|b", rows joined by spaces; blanks as "_".
std::string block_text(const Sheet& sheet, std::string_view a1) {
    const RangeRef r = range(a1);
    std::string out;
    for (std::uint32_t row = r.start.row; row <= r.end.row; ++row) {
        out += row == r.start.row ? "" : " ";
        for (std::uint32_t col = r.start.col; col <= r.end.col; ++col) {
            const Value v = sheet.value(row, col);
            out += (col == r.start.col ? "" : "|") + (v.is_empty() ? std::string("_") : v.display());
        }
    }
    return out;
}

// Name, Qty / Apple 1 / apple 1 / Pear 2 / Apple 3, and a column D beside it.
Workbook fruit() {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    column(sheet, "A1", {"Name", "Apple", "apple", "Pear", "Apple"});
    column(sheet, "B1", {"Qty", "1", "1", "2", "3"});
    column(sheet, "D1", {"d1", "d2", "d3", "d4", "d5"});
    return book;
}

TEST(RemoveDuplicates, KeepsTheFirstRowOfEachSet) {
    // Comparison ignores case, so over both columns apple|1 repeats Apple|1 and three rows remain;
    // by column A the second Apple goes as well and two remain. The item 1 is an offset from the
    // range's first column and "$b" is letters, both meaning column B, while "B2" is skipped. With
    // the header guessed, three rows remain; counting Qty as data would give four. In A1:B50 the
    // blank rows below row 5 are not counted, or a blank row would add one to `remaining`.
    const struct {
        const char* name;
        json params;
        const char* result;
        const char* after;
    } cases[] = {
        {"every column", {{"range", "A1:B5"}, {"header", true}}, R"({"remaining":3,"removed":1})",
         "Name|Qty Apple|1 Pear|2 Apple|3 _|_"},
        {"column A only", {{"range", "A1:B5"}, {"header", true}, {"columns", {"A"}}}, R"({"remaining":2,"removed":2})",
         "Name|Qty Apple|1 Pear|2 _|_ _|_"},
        {"offset and letters, bad items skipped", {{"range", "A1:B5"}, {"header", true}, {"columns", {1, "B2", "$b"}}},
         R"({"remaining":3,"removed":1})", "Name|Qty Apple|1 Pear|2 Apple|3 _|_"},
        {"header guessed", {{"range", "A1:B5"}, {"columns", {"B"}}}, R"({"remaining":3,"removed":1})",
         "Name|Qty Apple|1 Pear|2 Apple|3 _|_"},
        {"no header: the first row takes part", {{"range", "A2:B5"}, {"header", false}, {"columns", {"B"}}},
         R"({"remaining":3,"removed":1})", "Name|Qty Apple|1 Pear|2 Apple|3 _|_"},
        {"cut to the used range", {{"range", "A1:B50"}, {"header", true}, {"columns", {"A"}}},
         R"({"remaining":2,"removed":2})", "Name|Qty Apple|1 Pear|2 _|_ _|_"},
        {"outside the used range, no header", {{"range", "F1:G5"}, {"header", false}}, R"({"remaining":1,"removed":0})",
         "Name|Qty Apple|1 apple|1 Pear|2 Apple|3"},
        {"outside the used range, header", {{"range", "F1:G5"}, {"header", true}}, R"({"remaining":0,"removed":0})",
         "Name|Qty Apple|1 apple|1 Pear|2 Apple|3"},
    };
    for (const auto& c : cases) {
        Session session = session_at(fruit(), "A1");
        EXPECT_EQ(exec(session, "data.removeDuplicates", c.params), c.result) << c.name;
        EXPECT_EQ(block_text(sheet_at(session), "A1:B5"), c.after) << c.name;
        // Column D lies outside the range, so its cells must stay put while those beside them move
        // up.
        EXPECT_EQ(block_text(sheet_at(session), "D1:D5"), "d1 d2 d3 d4 d5") << c.name;
    }
}

// An empty list and a list with nothing but bad items are both refused. Neither falls back to
// comparing every column, which would remove a row here, so the block must come back untouched.
TEST(RemoveDuplicates, AColumnListWithoutAValidColumnChangesNothing) {
    for (const json& columns : {json::array(), json::array({"B2", -1, "ABCD"})}) {
        Session session = session_at(fruit(), "A1");
        EXPECT_EQ(exec(session, "data.removeDuplicates", {{"range", "A1:B5"}, {"header", true}, {"columns", columns}}),
                  "error: invalid parameters for `data.removeDuplicates`: no valid column in `columns`");
        EXPECT_EQ(block_text(sheet_at(session), "A1:B5"), "Name|Qty Apple|1 apple|1 Pear|2 Apple|3");
    }
}

// The four keys are 1, 1.00, 1 and 1, so rows 3 and 4 go as repeats of row 1. `block_text` reads
// values without their number format, which is why the survivors print as "1 1"; the style check
// on A2 shows that the second one is still the row formatted as 0.00.
TEST(RemoveDuplicates, KeysAreTheShownTexts) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    column(sheet, "A1", {"1", "1", "1"});
    sheet.set_value(3, 0, Value::from("1"));
    orlith_model::style::Style two_places;
    two_places.num_fmt = orlith_model::style::NumFmt("0.00");
    sheet.set_style(1, 0, book.styles.intern(two_places));
    Session session = session_at(std::move(book), "A1");
    // 1 and 1.00 differ; the number 1 and the text 1 both show 1.
    EXPECT_EQ(exec(session, "data.removeDuplicates", {{"range", "A1:A4"}, {"header", false}}),
              R"({"remaining":2,"removed":2})");
    EXPECT_EQ(block_text(sheet_at(session), "A1:A4"), "1 1 _ _");
    EXPECT_NE(sheet_at(session).style_id(1, 0), 0u);
}

// Column C is part of the key here and blank in rows 2 and 3, so those two still match and row 3
// goes. Pear then moves from row 4 to row 3, its formula turns from B4*2 into B3*2, and the result
// is its own quantity 2 doubled.
TEST(RemoveDuplicates, MovedFormulasKeepReadingTheirOwnRow) {
    Workbook kept = fruit();
    kept.sheet_mut(0)->set_cell(
        3, 2, {{}, orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("B4*2")), 0});
    Session second = session_at(std::move(kept), "A1");
    exec(second, "data.removeDuplicates", {{"range", "A1:C5"}, {"header", true}});
    EXPECT_EQ(sheet_at(second).cells.get(2, 2)->formula.text(), "B3*2");
    EXPECT_EQ(sheet_at(second).value(2, 2).display(), "4");
    EXPECT_EQ(second.active_doc()->undo.back().label, "Remove Duplicates");
}

}  // namespace
