// Lookups answered from the recalculation's indexes against one-off evaluations,
// which scan: after a full recalculation and after random edits inside and
// outside the searched ranges, every lookup cell holds what a scan gives. Some of
// the searched cells are formulas computed in the same pass.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "orlith_calc/recalc/calc.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_calc/recalc/lookup_indexes.h"
#include "orlith_model/store/cell.h"
#include "test_host.h"

namespace {

using orlith_calc::recalc::Calc;
using orlith_calc::recalc::SheetCell;
using orlith_core::addr::CellRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

// Past the size from which a lookup is indexed.
constexpr std::uint32_t ROWS = 4200;
constexpr std::uint32_t KEYS = 40;
constexpr std::uint32_t KEY_COL = 4;      // E: the keys looked up
constexpr std::uint32_t FEED_COL = 3;     // D: what the formulas among the keys in A read
constexpr std::uint32_t FIRST_LOOKUP = 5; // F on: the lookups

const std::vector<Value>& palette() {
    static const std::vector<Value> values = {
        Value::number(0), Value::number(-0.0), Value::number(1), Value::number(0.3), Value::number(0.1 + 0.2),
        Value::number(7), Value::number(-2.5), Value::from("5"), Value::from("abc"), Value::from("ABC"),
        Value::from("\u00c4pfel"), Value::from("\u00e4PFEL"), Value::from("\u0130"), Value::from("i\u0307"),
        Value::boolean(true), Value::boolean(false), Value::error(CellError::NA), Value()};
    return values;
}

struct Random {
    std::mt19937 gen{109};
    std::uint32_t below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(gen); }
    const Value& value() { return palette()[below(static_cast<std::uint32_t>(palette().size()))]; }
};

void put_formula(Workbook& book, std::size_t sheet, CellRef at, const std::string& text) {
    orlith_model::cell::Cell cell;
    cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text));
    book.sheet_mut(sheet)->set_cell(at.row, at.col, std::move(cell));
}

void put_value(Workbook& book, std::size_t sheet, CellRef at, const Value& v) {
    if (v.is_empty()) book.sheet_mut(sheet)->remove_cell(at.row, at.col);
    else book.sheet_mut(sheet)->set_value(at.row, at.col, v);
}

// One key cell of A: a constant, or (one in eight) a formula reading D beside it.
void put_key(Workbook& book, Random& rnd, std::uint32_t row) {
    if (rnd.below(8) == 0) {
        put_formula(book, 0, {row, 0}, "=D" + std::to_string(row + 1));
        put_value(book, 0, {row, FEED_COL}, rnd.value());
    } else {
        put_value(book, 0, {row, 0}, rnd.value());
    }
}

std::vector<std::string> lookups(std::uint32_t row) {
    const std::string n = std::to_string(ROWS);
    const std::string key = "E" + std::to_string(row + 1);
    const std::string keys = "$A$1:$A$" + n;
    const std::string amounts = "$B$1:$B$" + n;
    const std::string marks = "$C$1:$C$" + n;
    std::string last_col = CellRef{0, ROWS - 1}.a1();
    last_col.pop_back();
    const std::string across = "Sheet2!$A$1:$" + last_col + "$2";
    return {
        "=VLOOKUP(" + key + ",$A$1:$B$" + n + ",2,FALSE)",
        "=MATCH(" + key + "," + keys + ",0)",
        "=XLOOKUP(" + key + "," + keys + "," + amounts + ",\"none\",0,1)",
        "=XLOOKUP(" + key + "," + keys + "," + amounts + ",\"none\",0,-1)",
        "=XMATCH(" + key + "," + keys + ",0,-1)",
        "=HLOOKUP(" + key + "," + across + ",2,FALSE)",
        "=COUNTIF(" + keys + "," + key + ")",
        "=COUNTIF(" + keys + ",\"=\"&" + key + ")",
        "=SUMIF(" + keys + "," + key + "," + amounts + ")",
        "=AVERAGEIF(" + keys + "," + key + "," + amounts + ")",
        "=COUNTIFS(" + keys + "," + key + "," + marks + ",1)",
        "=SUMIFS(" + amounts + "," + keys + "," + key + "," + marks + ",1)",
        "=AVERAGEIFS(" + amounts + "," + marks + ",1," + keys + "," + key + ")",
    };
}

Workbook lookup_book(Random& rnd) {
    Workbook book = test::fixture();
    for (std::uint32_t r = 0; r < ROWS; ++r) {
        put_key(book, rnd, r);
        put_value(book, 0, {r, 1}, Value::number(rnd.below(100) * 0.5));
        put_value(book, 0, {r, 2}, Value::number(rnd.below(3)));
        put_value(book, 1, {0, r}, rnd.value());
        put_value(book, 1, {1, r}, Value::number(r));
    }
    for (std::uint32_t r = 0; r < KEYS; ++r) {
        put_value(book, 0, {r, KEY_COL}, rnd.value());
        const auto texts = lookups(r);
        for (std::uint32_t c = 0; c < texts.size(); ++c) put_formula(book, 0, {r, FIRST_LOOKUP + c}, texts[c]);
    }
    return book;
}

// Each lookup cell against the same formula evaluated once over the stored cells.
void expect_scanned(const Workbook& book, const std::string& when) {
    for (std::uint32_t r = 0; r < KEYS; ++r) {
        const auto texts = lookups(r);
        for (std::uint32_t c = 0; c < texts.size(); ++c) {
            const Value scanned = orlith_calc::recalc::evaluate(book, 0, r, FIRST_LOOKUP + c, texts[c]);
            ASSERT_EQ(book.sheet(0)->value(r, FIRST_LOOKUP + c), scanned) << texts[c] << " " << when;
        }
    }
}

TEST(LookupIndexes, LookupsMatchTheScanThroughEdits) {
    Random rnd;
    Workbook book = lookup_book(rnd);
    Calc calc;
    calc.recalc_all(book);
    EXPECT_GT(calc.lookup_indexes().bytes(), 0u);
    expect_scanned(book, "after the full recalculation");

    for (int step = 0; step < 16; ++step) {
        CellRef at;
        std::size_t sheet = 0;
        switch (rnd.below(5)) {
        case 0:  // a key of the searched column
            at = {rnd.below(ROWS), 0};
            put_key(book, rnd, at.row);
            break;
        case 1:  // what a formula among the keys reads
            do at = {rnd.below(ROWS), FEED_COL};
            while (!book.sheet(0)->cells.get(at.row, 0) || !book.sheet(0)->cells.get(at.row, 0)->formula);
            put_value(book, 0, at, rnd.value());
            break;
        case 2:  // an amount or a mark of the second criterion
            at = {rnd.below(ROWS), 1 + rnd.below(2)};
            put_value(book, 0, at, Value::number(rnd.below(3)));
            break;
        case 3:  // a key looked up, outside every searched range
            at = {rnd.below(KEYS), KEY_COL};
            put_value(book, 0, at, rnd.value());
            break;
        default:  // a key of the row HLOOKUP searches
            sheet = 1;
            at = {0, rnd.below(ROWS)};
            put_value(book, 1, at, rnd.value());
        }
        std::vector<SheetCell> changed{{sheet, at}};
        if (sheet == 0 && at.col == 0) changed.push_back({0, {at.row, FEED_COL}});
        calc.cells_changed(book, changed);
        expect_scanned(book, "after editing " + at.a1() + " on sheet " + std::to_string(sheet) + " in step " +
                                 std::to_string(step));
    }
}

// A lookup over an area holding a cell of a cycle: the cycle's cell is what the
// pass makes of it, and the lookups read it as a scan of the stored cells does.
TEST(LookupIndexes, AreaHoldingACycle) {
    for (const bool iterative : {false, true}) {
        Random rnd;
        Workbook book = lookup_book(rnd);
        book.calc.iterative = iterative;
        put_formula(book, 0, {2, 0}, "=COUNTIF($A$1:$A$" + std::to_string(ROWS) + ",1)+1");
        Calc calc;
        calc.recalc_all(book);
        expect_scanned(book, iterative ? "iterating" : "with the cycle");
        const SheetCell changed[] = {{0, {5, 0}}};
        put_value(book, 0, {5, 0}, Value::number(1));
        calc.cells_changed(book, changed);
        expect_scanned(book, iterative ? "iterating, after an edit" : "with the cycle, after an edit");
    }
}

}  // namespace

namespace {

// A single lookup of a range never pays for an index, nor do lookups into a short one.
TEST(LookupIndexes, BuiltForTheSecondLookupOfALongRange) {
    struct Case {
        std::uint32_t rows;
        std::uint32_t lookups;
        bool indexed;
    };
    for (const Case& c : {Case{ROWS, 1, false}, Case{ROWS, 2, true}, Case{4000, 50, false}}) {
        Workbook book = test::fixture();
        for (std::uint32_t r = 0; r < c.rows; ++r) put_value(book, 0, {r, 0}, Value::number(r));
        for (std::uint32_t r = 0; r < c.lookups; ++r)
            put_formula(book, 0, {r, 2}, "=MATCH(" + std::to_string(r * 7) + ",$A$1:$A$" + std::to_string(c.rows) + ",0)");
        Calc calc;
        calc.recalc_all(book);
        EXPECT_EQ(calc.lookup_indexes().bytes() > 0, c.indexed) << c.rows << " rows, " << c.lookups << " lookups";
        EXPECT_EQ(book.sheet(0)->value(c.lookups - 1, 2), Value::number((c.lookups - 1) * 7 + 1));
    }
}

// Where kept, an area read in run after run is kept; each edit, to a constant or to what a
// formula inside it reads, is seen by the next run.
TEST(LookupIndexes, KeptAreaReadsFollowEdits) {
    Workbook book = test::fixture();
    for (std::uint32_t r = 0; r < 100; ++r) put_value(book, 0, {r, 0}, Value::number(1));
    put_formula(book, 0, {49, 0}, "=D1");
    const std::string sum = "=SUMPRODUCT($A$1:$A$100,$A$1:$A$100)+C1";
    for (std::uint32_t r = 0; r < 2; ++r) put_formula(book, 0, {r, 1}, sum);
    Calc calc;
    calc.keep_area_reads();
    calc.recalc_all(book);
    struct Edit {
        CellRef at;
        double value;
    };
    // C1 alone leaves the area as it was, so it is kept from the second run on.
    const Edit edits[] = {{{0, 2}, 1}, {{0, 2}, 2}, {{0, 2}, 3}, {{4, 0}, 5}, {{0, 2}, 4},
                          {{0, 3}, 7}, {{0, 2}, 5}, {{99, 0}, -1}, {{0, 2}, 6}};
    for (const Edit& edit : edits) {
        put_value(book, 0, edit.at, Value::number(edit.value));
        const SheetCell changed[] = {{0, edit.at}};
        calc.cells_changed(book, changed);
        for (std::uint32_t r = 0; r < 2; ++r)
            ASSERT_EQ(book.sheet(0)->value(r, 1), orlith_calc::recalc::evaluate(book, 0, r, 1, sum))
                << "after " << edit.at.a1() << " = " << edit.value;
    }
}

}  // namespace
