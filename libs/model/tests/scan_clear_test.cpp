/*
 * Checks three scans over stored cells: cutting a range down to the used part of a sheet, copying
 * the cells of a range, and looking for a ticked checkbox. The copies must share texts and
 * formulas with the store and yet survive its changes. The checkbox scan gets its format test from
 * the caller, and the fixture counts the calls of that test to show how little the scan asks.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <orlith_model/scan/clear.h>
#include <orlith_model/sheet/workbook.h>

#include "scan_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::scan;

using namespace orlith_model::scan::testing;

TEST(CutToUsed, KeepsThePartInsideTheUsedRange) {
    struct Case {
        const char* range;
        std::optional<RangeRef> used;
        std::optional<RangeRef> cut;
    };
    // The cut takes the later start and the earlier end on each axis. For D1:XFD4 against C3:E9
    // that gives columns D to E and rows 3 to 4, so D3:E4.
    const Case cases[] = {
        {"A1:Z100", range("C3:E9"), range("C3:E9")},
        {"D1:XFD4", range("C3:E9"), range("D3:E4")},
        {"E9", range("C3:E9"), range("E9")},
        {"F1:G9", range("C3:E9"), std::nullopt},   // beside it
        {"A10:Z20", range("C3:E9"), std::nullopt}, // below it
        {"A1:Z100", std::nullopt, std::nullopt},  // a sheet without cells
    };
    for (const Case& c : cases) EXPECT_EQ(cut_to_used(range(c.range), c.used), c.cut) << c.range;
}

TEST(CellCopies, CopiesShareTextsAndFormulas) {
    // B3 has a style and no value but is still copied. C3 is in the range without being stored,
    // and D2 lies outside, so three copies remain.
    CellStore store = store_with({{"B2", value_cell(Value::from("some text"), 4)},
                                  {"C2", formula_cell("1+1", Value::number(2))},
                                  {"B3", value_cell(Value(), 5)},
                                  {"D2", value_cell(Value::number(1))}});
    const std::vector<CellCopy> copies = cell_copies(store, range("B2:C3"));
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].pos, at("B2"));
    EXPECT_EQ(copies[1].pos, at("C2"));
    EXPECT_EQ(copies[2].pos, at("B3"));
    for (const CellCopy& copy : copies) EXPECT_EQ(copy.cell, *store.get(copy.pos.row, copy.pos.col));
    // Compares the storage and not the characters: a copy with equal text of its own would fail.
    // Row 1, column 1 is B2, as indexes start at 0.
    EXPECT_TRUE(copies[0].cell.value.as_text().ptr_eq(store.get(1, 1)->value.as_text()));
    EXPECT_TRUE(copies[1].cell.formula.ptr_eq(store.get(1, 2)->formula));

    // The list stays as it was while the caller rewrites the store.
    store.remove(1, 1);
    EXPECT_EQ(copies[0].cell.value.as_text().view(), "some text");
}

// Cells of the first sheet; style 1 has the checkbox format.
class TickedCheckbox : public ::testing::Test {
protected:
    TickedCheckbox() : book(workbook::Workbook::make()) {
        checkbox = book.styles.derive(0, [](style::Style& s) { s.num_fmt = style::NumFmt("checkbox"); });
        // Captures the fixture to count each call, but reads the styles from the workbook handed
        // in.
        is_checkbox = [this](const workbook::Workbook& wb, std::size_t s, std::uint32_t row, std::uint32_t col) {
            ++asked;
            return wb.styles.get(wb.sheet(s)->style_id(row, col)).num_fmt.code() == "checkbox";
        };
    }

    void put(const char* a1, Cell cell) { book.sheet_mut(0)->cells.set(at(a1).row, at(a1).col, std::move(cell)); }
    // The list's array lives until the caller's full expression ends, so the span stays valid
    // during the call.
    bool ticked(std::initializer_list<RangeRef> ranges, std::size_t sheet = 0) {
        return has_ticked_checkbox(book, sheet, std::span(ranges.begin(), ranges.size()), is_checkbox);
    }

    workbook::Workbook book;
    style::StyleId checkbox = 0;
    int asked = 0;
    CellTest is_checkbox;
};

TEST_F(TickedCheckbox, OnlyTrueUnderTheCheckboxFormatCounts) {
    EXPECT_FALSE(ticked({range("A1:Z99")}));  // no cells at all
    // Three near misses: FALSE with the format, TRUE without it, and the number 1 with it, which
    // is not taken for TRUE.
    put("A1", value_cell(Value::boolean(false), checkbox));
    put("B1", value_cell(Value::boolean(true)));
    put("C1", value_cell(Value::number(1), checkbox));
    EXPECT_FALSE(ticked({range("A1:Z99")}));
    EXPECT_EQ(asked, 1);  // only the TRUE cell is asked about

    put("B3", value_cell(Value::boolean(true), checkbox));
    put("C3", value_cell(Value::boolean(true), checkbox));
    // Starts a fresh count, because the scan above has already asked once.
    asked = 0;
    // Ranges are walked in the order given and the first hit ends the scan, so C3 is never asked
    // about.
    EXPECT_TRUE(ticked({range("A1:B1"), range("A2:Z99")}));
    EXPECT_EQ(asked, 2);  // B1, then B3 ends the walk
    EXPECT_FALSE(ticked({range("D1:Z99"), range("A2:A99")}));
    // The ticked cells are on sheet 0, so asking about sheet 1 must not find them.
    EXPECT_FALSE(ticked({range("A1:Z99")}, 1));
}

}  // namespace
