/*
 * Pins the JSON form of CellStore: bands that hold rows, rows that hold cells, and a total `len`.
 * The writer tests compare exact text, and the reader tests feed in handwritten documents,
 * including ones the writer would not produce. A row belongs to the band numbered row / 64, so row
 * 63 is in band 0 and row 64 in band 1. The reader works out bands, order and count from the cells
 * themselves, whatever the text claims.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_forms.h"
#include "orlith_model/doc/store.h"
#include "store_fixture.h"

namespace oj = orlith_core::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::store::CellStore;
using orlith_model::testing::text_of;
using namespace orlith_model::store::testing;

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed read
// the caller gets an empty store and carries on, so its own checks may fail too.
CellStore read_store(const std::string& text) {
    auto read = oj::from_text<CellStore>(text);
    EXPECT_TRUE(read) << read.error();
    return read ? std::move(*read) : CellStore{};
}

// Returns the keys in the order the store holds its bands, so comparing with an ascending list
// also checks the sorting.
std::vector<std::uint32_t> band_keys(const CellStore& store) {
    std::vector<std::uint32_t> keys;
    for (const auto& slot : store.bands()) keys.push_back(slot.key);
    return keys;
}

// A cell object with a number value, in the compact form tests write by hand.
std::string num(double x) { return R"({"value": {"t": "Number", "v": )" + std::to_string(x) + R"(}, "style": 0})"; }

TEST(StoreJson, EmptyStoreWritesNoBandsAndZeroLen) {
    const std::string text = text_of(CellStore{});
    EXPECT_EQ(text, "{\n  \"bands\": {},\n  \"len\": 0\n}");
    const CellStore back = read_store(text);
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(back.len(), 0u);
}

// Cells go in with row 64 before row 63, yet the text must list band 0 first. The style-only cell
// is kept and written with an Empty value, the unfinished formula `SUM(` is written as plain text,
// and the number 3 gets a fraction.
TEST(StoreJson, WritesBandsRowsAndCellsInKeyOrder) {
    CellStore store;
    store.set(64, 2, number_cell(1.5));
    store.set(63, 0, style_cell(7));
    Formula formula = Formula::make("SUM(");
    formula.array = RangeRef{{1, 1}, {2, 2}};
    store.set(63, 10, Cell{Value::number(3), FormulaRef(formula), 0});
    EXPECT_EQ(text_of(store),
              R"({
  "bands": {
    "0": {
      "rows": {
        "63": {
          "0": {
            "value": {
              "t": "Empty"
            },
            "formula": null,
            "style": 7
          },
          "10": {
            "value": {
              "t": "Number",
              "v": 3.0
            },
            "formula": {
              "text": "SUM(",
              "array": {
                "start": {
                  "row": 1,
                  "col": 1
                },
                "end": {
                  "row": 2,
                  "col": 2
                }
              }
            },
            "style": 0
          }
        }
      }
    },
    "1": {
      "rows": {
        "64": {
          "2": {
            "value": {
              "t": "Number",
              "v": 1.5
            },
            "formula": null,
            "style": 0
          }
        }
      }
    }
  },
  "len": 3
})");
}

// Two cells share one formula object, but the text spells it out for each cell. After reading they
// hold separate objects with no parsed tree, and the second write must still give the same bytes.
TEST(StoreJson, RoundTripsByteForByteWithFreshUnparsedFormulas) {
    CellStore store;
    const FormulaRef shared(Formula::make("=A1+1"));
    store.set(0, 0, Cell{Value::number(1), shared, 0});
    store.set(5000, 300, Cell{Value::number(2), shared, 3});
    // Built directly instead of through `Formula::make`, which drops the leading equals sign
    // (`=A1+1` becomes `A1+1` below). The reader must not strip it either, or the text would
    // change on a round trip.
    store.set(9, 9, Cell{Value::from("x\ty"), FormulaRef(Formula{"=kept as is(", {}, {}}), 0});
    const std::string text = text_of(store);
    const CellStore back = read_store(text);
    EXPECT_EQ(text_of(back), text);
    EXPECT_EQ(back.len(), 3u);

    const Cell* first = back.get(0, 0);
    const Cell* second = back.get(5000, 300);
    // Both cells and both formulas must be present before the lines below dereference them.
    ASSERT_TRUE(first && second && first->formula && second->formula);
    EXPECT_FALSE(first->formula.ptr_eq(second->formula));
    EXPECT_EQ(first->formula.text(), "A1+1");
    EXPECT_FALSE(first->formula.tree().has_value());
    EXPECT_EQ(back.get(9, 9)->formula.text(), "=kept as is(");
}

TEST(StoreJson, ReadsOptionalKeysAndTheArrayForms) {
    // Here `len` comes before `bands`, band 0 is a one-item list holding its rows, and cell (1, 1)
    // is a list of value, formula and style. Cell (1, 2) is an object that lacks `array` and has
    // an unknown key, which is skipped with its nested content.
    const CellStore store = read_store(R"({"len": 2, "bands": {"0": [{"1": {
        "1": [{"t": "Bool", "v": true}, null, 4],
        "2": {"style": 1, "value": {"t": "Empty"}, "extra": [1, {"x": 2}],
              "formula": {"text": "=1"}}}}]}})");
    const Cell* array_form = store.get(1, 1);
    ASSERT_TRUE(array_form);
    EXPECT_EQ(array_form->value, Value::boolean(true));
    EXPECT_EQ(array_form->style, 4u);
    const Cell* object_form = store.get(1, 2);
    ASSERT_TRUE(object_form && object_form->formula);
    EXPECT_EQ(object_form->formula.text(), "=1");
    EXPECT_FALSE(object_form->formula.array().has_value());
}

// Documents the writer never makes: rows filed under the wrong band, keys out
// of order or repeated, empty rows and a wrong "len". The store read must keep
// its own invariants whatever the text says.
TEST(StoreJson, ReaderRefilesSortsAndRecountsWhatTheTextMisstates) {
    struct Case {
        const char* name;
        std::string bands;
        std::vector<std::pair<CellRef, double>> cells;
        std::vector<std::uint32_t> keys;
    };
    // Repeated bands are settled by the key in the text before rows are filed. In the case where
    // band "1" appears twice, its second, empty copy discards row 2 with column 5, so row 2 from
    // band "0" remains. Without that second copy the later row would replace the earlier one
    // whole, not merge with it: columns 1 and 5 would leave only 5. Filing goes by row number, so
    // row 70 under band "0" ends up in band 70 / 64 = 1.
    const Case cases[] = {
        {"row filed under another band", R"({"0": {"rows": {"70": {"2": )" + num(1) + "}}}}", {{{70, 2}, 1}}, {1}},
        {"rows of one band split over two",
         R"({"1": {"rows": {"3": {"0": )" + num(1) + R"(}}}, "0": {"rows": {"64": {"0": )" + num(2) + "}}}}",
         {{{3, 0}, 1}, {{64, 0}, 2}}, {0, 1}},
        {"columns out of order, the later repeat wins",
         R"({"0": {"rows": {"2": {"9": )" + num(1) + R"(, "3": )" + num(2) + R"(, "9": )" + num(3) + "}}}}",
         {{{2, 3}, 2}, {{2, 9}, 3}}, {0}},
        {"a repeated row replaces the earlier one",
         R"({"0": {"rows": {"2": {"1": )" + num(1) + R"(}}}, "1": {"rows": {"2": {"5": )" + num(2) + "}}}}",
         {{{2, 5}, 2}}, {0}},
        {"a repeated band replaces the earlier one",
         R"({"0": {"rows": {"1": {"1": )" + num(1) + R"(}}}, "3": {"rows": {}}, "0": {"rows": {"2": {"2": )" + num(2) +
             "}}}}",
         {{{2, 2}, 2}}, {0}},
        {"a row out of order after rows read in order",
         R"({"0": {"rows": {"1": {"0": )" + num(1) + R"(}, "5": {"0": )" + num(2) + R"(}, "3": {"0": )" + num(3) +
             "}}}}",
         {{{1, 0}, 1}, {{3, 0}, 3}, {{5, 0}, 2}}, {0}},
        {"a row repeated in a band that is itself replaced",
         R"({"0": {"rows": {"2": {"1": )" + num(1) + R"(}}}, "1": {"rows": {"2": {"5": )" + num(2) +
             R"(}}}, "1": {"rows": {}}})",
         {{{2, 1}, 1}}, {0}},
        {"an emptied repeat removes the row", R"({"0": {"rows": {"4": {"1": )" + num(1) + R"(}, "4": {}}}})", {}, {}},
        {"blank cells and empty bands are dropped",
         R"({"0": {"rows": {"4": {"1": {"value": {"t": "Empty"}, "style": 0}}}}, "7": {"rows": {}}})", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case claims 99 cells, so a reader that copied `len` instead of counting would fail
        // the length check below.
        const CellStore store = read_store(R"({"bands": )" + c.bands + R"(, "len": 99})");
        EXPECT_EQ(contents(store), c.cells);
        EXPECT_EQ(band_keys(store), c.keys);
        EXPECT_EQ(store.len(), c.cells.size());
        // Looks each cell up by position as well, so a cell that is listed but filed where `get`
        // does not find it fails the test.
        for (const auto& [pos, number] : c.cells) EXPECT_NE(store.get(pos.row, pos.col), nullptr);
    }
}

// The messages are compared whole, including line and column, so changing even a space in these
// one-line texts moves the expected column.
TEST(StoreJson, ReaderFailures) {
    struct Case {
        std::string text;
        const char* message;
    };
    // In the first text the closing brace is the 13th character, and that is where the missing
    // `len` is reported. The key must be there and must be a valid u64, even though the store
    // counts its own cells. Rows end at 1048575 and columns at 16383, so the two keys tested are
    // the first ones out of range. A cell list of two items lacks its style, and a cell object
    // without `style` fails as well.
    const Case cases[] = {
        {R"({"bands": {}})", "missing field `len` at line 1 column 13"},
        {R"({"bands": [], "len": 0})", "invalid type: sequence, expected a map at line 1 column 10"},
        {R"({"bands": {"0": {"rows": {}, "rows": {}}}, "len": 0})", "duplicate field `rows` at line 1 column 35"},
        {R"({"bands": {"0": {"rows": {"1": {"1": [{"t": "Empty"}, null]}}}}, "len": 0})",
         "invalid length 2, expected struct Cell with 3 elements at line 1 column 59"},
        {R"({"bands": {"0": {"rows": {"1": {"1": {"value": {"t": "Empty"}}}}}}, "len": 0})",
         "missing field `style` at line 1 column 62"},
        {R"({"bands": {"0": {"rows": {"1048576": {}}}}, "len": 0})",
         "invalid value: integer `1048576`, expected a row below 1048576 at line 1 column 35"},
        {R"({"bands": {"0": {"rows": {"1": {"16384": {}}}}}, "len": 0})",
         "invalid value: integer `16384`, expected a column below 16384 at line 1 column 39"},
        {R"({"bands": {"x": {}}, "len": 0})",
         "invalid value: expected key to be a number in quotes at line 1 column 12"},
        {R"({"bands": {"0": 5}, "len": 0})", "invalid type: integer `5`, expected struct Band at line 1 column 17"},
        {R"({"bands": {}, "len": -1})", "invalid value: integer `-1`, expected u64 at line 1 column 23"},
    };
    for (const auto& c : cases) {
        const auto read = oj::from_text<CellStore>(c.text);
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error(), c.message) << c.text;
    }
}

}  // namespace
