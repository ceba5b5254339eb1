/*
 * Checks which rows are refitted after an import and what becomes of the sizes they already had.
 * The refit itself is a callback, so the tests choose the size it leaves behind or record the
 * calls it gets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "orlith_engine/io/fit_rows.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_model::workbook::Workbook;
namespace io = orlith_engine::io;

// Gives nullopt both for a row without a record and for a record without a size.
std::optional<float> size_of(const Workbook& wb, std::size_t sheet, std::uint32_t row) {
    const auto& rows = *wb.sheet(sheet)->rows;
    const auto rec = rows.find(row);
    return rec == rows.end() ? std::nullopt : rec->second.size;
}

// Passing no size erases the whole row record, not just its size.
void set_size(Workbook& wb, std::size_t sheet, std::uint32_t row, std::optional<float> size) {
    auto& rows = wb.sheet_mut(sheet)->rows.make_mut();
    if (size) {
        rows[row].size = size;
    } else {
        rows.erase(row);
    }
}

TEST(FitImportedRowsTest, AnExplicitSizeGrowsButDoesNotShrink) {
    struct Case {
        std::optional<float> refit;
        std::optional<float> expected;
    };
    // The row starts at 30. A refit to 29.6 stays, but 29.4 or 15 is put back to 30, as is a refit
    // that drops the record.
    const Case cases[] = {{15.0f, 30.0f}, {std::nullopt, 30.0f}, {45.0f, 45.0f}, {29.6f, 29.6f}, {29.4f, 30.0f}};
    for (const auto& c : cases) {
        Workbook wb = Workbook::make();
        fill(*wb.sheet_mut(0), "A1");
        set_size(wb, 0, 0, 30.0f);
        io::fit_imported_rows(wb, [&](Workbook& book, std::size_t sheet, std::uint32_t row) {
            set_size(book, sheet, row, c.refit);
        });
        EXPECT_EQ(size_of(wb, 0, 0), c.expected) << c.refit.value_or(-1);
    }
}

TEST(FitImportedRowsTest, EachRowWithCellsIsRefitOnce) {
    Workbook wb = Workbook::make();
    // The second sheet is copied while the first is still empty, so it holds only the cell added
    // below.
    wb.sheets.push_back(wb.sheets.front());
    fill(*wb.sheet_mut(0), "A1:C1");
    fill(*wb.sheet_mut(0), "B6");
    fill(*wb.sheet_mut(0), "D71:E71");
    fill(*wb.sheet_mut(1), "A4");
    set_size(wb, 0, 2, 30.0f);  // no cells: left alone

    std::vector<std::tuple<std::size_t, std::uint32_t>> calls;
    io::fit_imported_rows(wb, [&](Workbook& book, std::size_t sheet, std::uint32_t row) {
        calls.emplace_back(sheet, row);
        set_size(book, sheet, row, 12.0f);
    });
    // Rows are zero-based and come sheet by sheet in rising order; the three cells of A1:C1 give a
    // single call.
    EXPECT_EQ(calls, (std::vector<std::tuple<std::size_t, std::uint32_t>>{{0, 0}, {0, 5}, {0, 70}, {1, 3}}));
    EXPECT_EQ(size_of(wb, 0, 2), 30.0f);
}

}  // namespace
