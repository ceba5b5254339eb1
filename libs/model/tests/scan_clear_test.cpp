#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <orlith_model/clear_scan.h>

#include "scan_fixture.h"

namespace orlith_model::scan {
namespace {

using namespace testing;

TEST(CutToUsed, KeepsThePartInsideTheUsedRange) {
    struct Case {
        const char* range;
        std::optional<RangeRef> used;
        std::optional<RangeRef> cut;
    };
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
    EXPECT_TRUE(copies[0].cell.value.as_text().ptr_eq(store.get(1, 1)->value.as_text()));
    EXPECT_TRUE(copies[1].cell.formula.ptr_eq(store.get(1, 2)->formula));

    // The list stays as it was while the caller rewrites the store.
    store.remove(1, 1);
    EXPECT_EQ(copies[0].cell.value.as_text().view(), "some text");
}

}  // namespace
}  // namespace orlith_model::scan
