// Recalculation runs: full and incremental recalculation, spills across edits,
// manual mode, iteration, random numbers and deep chains.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orlith_calc/recalc/calc.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_model/store/cell.h"
#include "test_host.h"

namespace {

using orlith_calc::CellKey;
using orlith_calc::recalc::Calc;
using orlith_calc::recalc::SheetCell;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::workbook::CalcMode;
using orlith_model::workbook::Workbook;

CellRef at(std::string_view a1) { return RangeRef::parse(a1)->start; }
Value num(double x) { return Value::number(x); }
Value spill() { return Value::error(CellError::Spill); }

// A workbook with its recalculation state; edits go through cells_changed.
struct Doc {
    Workbook book = test::fixture();
    Calc calc;

    void put(std::string_view a1, std::string_view input) {
        const CellRef c = at(a1);
        auto* sheet = book.sheet_mut(0);
        if (input.empty()) {
            sheet->remove_cell(c.row, c.col);
        } else if (input.front() == '=') {
            orlith_model::cell::Cell cell;
            cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(input));
            sheet->set_cell(c.row, c.col, std::move(cell));
        } else {
            sheet->set_value(c.row, c.col, orlith_calc::recalc::evaluate(Workbook::make(), 0, 0, 0, input));
        }
    }
    void edit(std::string_view a1, std::string_view input) {
        put(a1, input);
        const SheetCell changed[] = {{0, at(a1)}};
        calc.cells_changed(book, changed);
    }
    Value value(std::string_view a1) const { return book.sheet(0)->value(at(a1).row, at(a1).col); }
};

TEST(Calc, RecalculatesAllThenWhatAnEditAffects) {
    Doc d;
    d.put("A1", "2");
    d.put("B1", "=A1*2");
    d.put("C1", "=SUM(A1:B1)");
    d.put("D1", "=C1+1");
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("D1"), num(7));
    EXPECT_EQ(d.calc.last_eval_count, 3u);
    d.edit("A1", "10");
    EXPECT_EQ(d.value("B1"), num(20));
    EXPECT_EQ(d.value("D1"), num(31));
    d.edit("B1", "=A1");
    EXPECT_EQ(d.value("D1"), num(21));
    EXPECT_TRUE(d.calc.circular.empty());
}

TEST(Calc, SpillsFollowEdits) {
    Doc d;
    d.put("A1", "=SEQUENCE(5)");
    d.put("C1", "=SUM(A1:A10)");
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("A5"), num(5));
    EXPECT_EQ(d.value("C1"), num(15));

    d.edit("A1", "=SEQUENCE(3)");  // shrinking clears two rows and recalculates readers
    EXPECT_EQ(d.value("A4"), Value());
    EXPECT_EQ(d.value("C1"), num(6));

    d.edit("A3", "x");  // a value inside the spill blocks it
    EXPECT_EQ(d.value("A1"), spill());
    EXPECT_EQ(d.value("A2"), Value());
    EXPECT_EQ(d.value("C1"), spill());

    d.edit("A3", "");  // clearing the blocker lets it spill again
    EXPECT_EQ(d.value("A3"), num(3));
    EXPECT_EQ(d.value("C1"), num(6));

    d.edit("A1", "");  // clearing the formula removes every spilled value
    EXPECT_EQ(d.value("A2"), Value());
    EXPECT_EQ(d.value("C1"), num(0));
    EXPECT_TRUE(d.book.sheet(0)->spill_ranges->empty());
}

// A spill's reader is computed again in a second sweep; neither the count nor
// the cycles found in the first sweep may be lost.
TEST(Calc, CountAndCyclesCoverEverySweep) {
    Doc d;
    d.put("A1", "=SEQUENCE(3)");
    d.put("B1", "=A2");
    d.put("C1", "=C1");
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("B1"), num(2));
    EXPECT_EQ(d.calc.last_eval_count, 3u);
    ASSERT_EQ(d.calc.circular.size(), 1u);
    EXPECT_EQ(d.calc.circular.front().cell, at("C1"));
}

TEST(Calc, StyleOnlyCellClearedFarBelowUnblocksSpill) {
    Doc d;
    d.put("A100", "x");
    d.put("A1", "=SEQUENCE(100)");
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("A1"), spill());
    // The cell keeps its style but no content: it no longer blocks.
    d.book.sheet_mut(0)->remove_cell(99, 0);
    d.book.sheet_mut(0)->set_style(99, 0, 1);
    const SheetCell changed[] = {{0, at("A100")}};
    d.calc.cells_changed(d.book, changed);
    EXPECT_EQ(d.value("A1"), num(1));
    EXPECT_EQ(d.value("A100"), num(100));
}

TEST(Calc, NewSpillNeverOverwritesAnother) {
    Doc d;
    d.put("A1", "=SEQUENCE(3)");
    d.calc.recalc_all(d.book);
    d.edit("B1", "=SEQUENCE(1,2)");
    d.edit("A2", "=SEQUENCE(1,2)");  // inside A1's spill: blocks A1 instead
    EXPECT_EQ(d.value("A1"), spill());
    EXPECT_EQ(d.value("B2"), num(2));
}

TEST(Calc, ManualModeComputesTheEnteredFormulaAlone) {
    Doc d;
    d.put("A1", "1");
    d.put("B1", "=A1+1");
    d.calc.recalc_all(d.book);
    d.book.calc.mode = CalcMode::Manual;
    d.edit("A1", "=5");
    EXPECT_EQ(d.value("A1"), num(5));
    EXPECT_EQ(d.value("B1"), num(2));
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("B1"), num(6));
}

TEST(Calc, VolatileAndUnparsableFormulas) {
    Doc d;
    d.put("A1", "=RAND()");
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("A1"), num(0.052790873358508184));
    d.edit("C1", "5");
    EXPECT_NE(d.value("A1"), num(0.052790873358508184));

    auto* sheet = d.book.sheet_mut(0);
    orlith_model::cell::Cell bad;
    bad.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula{"1+", std::nullopt, std::nullopt});
    sheet->set_cell(1, 1, std::move(bad));
    const SheetCell changed[] = {{0, at("B2")}};
    d.calc.cells_changed(d.book, changed);
    EXPECT_EQ(d.value("B2"), Value::error(CellError::Name));
    EXPECT_FALSE(d.calc.graph.nodes().contains(CellKey{0, at("B2")}));
}

// "+0+0…+0" long enough that a formula holding it keeps no tree.
std::string zeros_past_tree() {
    std::string text;
    while (text.size() <= orlith_model::cell::Formula::TREE_TEXT_MAX) text += "+0";
    return text;
}

TEST(Calc, FormulasTooLongForATreeCalculateAndFollowEdits) {
    Doc d;
    const std::string zeros = zeros_past_tree();
    d.put("A1", "2");
    d.put("B1", "=A1*2" + zeros);
    d.put("C1", "=B1+1");
    // A chain deeper than nested evaluation goes before it computes bottom-up.
    constexpr std::uint32_t CHAIN = 300;
    for (std::uint32_t r = 1; r < CHAIN; ++r) d.put("E" + std::to_string(r), "=E" + std::to_string(r + 1) + "+1" + zeros);
    d.put("E" + std::to_string(CHAIN), "=B1" + zeros);
    ASSERT_TRUE(d.book.sheet(0)->cells.get(0, 1)->formula.held_as_text());
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("C1"), num(5));
    EXPECT_EQ(d.value("E1"), num(4 + CHAIN - 1));

    d.edit("A1", "10");
    EXPECT_EQ(d.value("C1"), num(21));
    EXPECT_EQ(d.value("E1"), num(20 + CHAIN - 1));
    d.edit("B1", "=A1*3" + zeros);
    EXPECT_EQ(d.value("C1"), num(31));
    EXPECT_EQ(d.value("E1"), num(30 + CHAIN - 1));
    EXPECT_TRUE(d.calc.circular.empty());

    // One that does not parse reads #NAME? and keeps it through later runs.
    d.edit("B1", "=A1*3" + zeros + "+");
    EXPECT_EQ(d.value("B1"), Value::error(CellError::Name));
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("B1"), Value::error(CellError::Name));
}

TEST(Calc, IterationRunsUntilSettledOrBudget) {
    struct Case {
        std::uint32_t max_iterations;
        double max_change;
        double a1, b1;
    };
    for (const Case& c : {Case{100, 0.001, 100, 99}, Case{100, 2, 1, 0}}) {
        Doc d;
        d.book.calc.iterative = true;
        d.book.calc.max_iterations = c.max_iterations;
        d.book.calc.max_change = c.max_change;
        d.put("A1", "=B1+1");
        d.put("B1", "=A1");
        d.calc.recalc_all(d.book);
        EXPECT_EQ(d.value("A1"), num(c.a1)) << c.max_change;
        EXPECT_EQ(d.value("B1"), num(c.b1)) << c.max_change;
        EXPECT_TRUE(d.calc.circular.empty());
    }
    Doc off;
    off.put("A1", "=B1+1");
    off.put("B1", "=A1");
    off.calc.recalc_all(off.book);
    EXPECT_EQ(off.value("A1"), Value::error(CellError::Circ));
    EXPECT_FALSE(off.calc.circular.empty());
}

TEST(Calc, DeepChainsComputeWithoutCycles) {
    Doc d;
    constexpr std::uint32_t ROWS = 100'000;
    auto* sheet = d.book.sheet_mut(0);
    for (std::uint32_t r = 0; r < ROWS; ++r) {
        sheet->set_value(r, 0, num(1));
        const std::string row = std::to_string(r + 1);
        const std::string text = r == 0 ? "=A1" : "=E" + std::to_string(r) + "+A" + row;
        orlith_model::cell::Cell running;
        running.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text));
        sheet->set_cell(r, 4, std::move(running));
        orlith_model::cell::Cell reverse;
        reverse.formula = orlith_model::cell::FormulaRef(
            orlith_model::cell::Formula::make("=F" + std::to_string(r + 2) + "+1"));
        sheet->set_cell(r, 5, std::move(reverse));
    }
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.book.sheet(0)->value(ROWS - 1, 4), num(ROWS));
    EXPECT_EQ(d.book.sheet(0)->value(0, 5), num(ROWS));
    EXPECT_TRUE(d.calc.circular.empty());
}

// Formulas as a document reader leaves them, text only, filled down a column: each
// must read its own row however its tree is kept.
TEST(Calc, FormulasFilledDownReadTheirOwnCells) {
    // Each column's text at row n (1-based); the odd one out stands in row 4.
    const std::vector<std::function<std::string(std::uint32_t)>> columns = {
        [](std::uint32_t n) { return "A" + std::to_string(n) + "*2+1"; },
        [](std::uint32_t n) { return "SUM(A" + std::to_string(n) + ":B" + std::to_string(n) + ")"; },
        [](std::uint32_t n) { return "$A$1+A" + std::to_string(n) + "-A$2*$B" + std::to_string(n); },
        [](std::uint32_t n) { return "SUM($A$1:A" + std::to_string(n) + ")"; },
        [](std::uint32_t n) { return "SUM(A:A)-SUM(Sheet2!" + std::to_string(n) + ":" + std::to_string(n) + ")"; },
        [](std::uint32_t n) { return "IF(A" + std::to_string(n) + ">3,A" + std::to_string(n + 1) + ",-B" + std::to_string(n) + ")"; },
        [](std::uint32_t n) { return "OFFSET(A" + std::to_string(n) + ",1,1)+ROW(A" + std::to_string(n) + ")+COLUMN()"; },
        [](std::uint32_t n) { return "SUMIF(A" + std::to_string(n) + ":A" + std::to_string(n + 2) + ",\">2\",B" + std::to_string(n) + ")"; },
        [](std::uint32_t n) { return "INDIRECT(\"A\"&ROW())+A" + std::to_string(n); },
        [](std::uint32_t n) { return "Rate*A" + std::to_string(n); },
        [](std::uint32_t n) { return n == 4 ? std::string("A4*3") : "A" + std::to_string(n) + "*2"; },
        [](std::uint32_t n) { return "D" + std::to_string(n) + "+E" + std::to_string(n); },
    };
    constexpr std::uint32_t ROWS = 8;
    constexpr std::uint32_t FIRST = 3;  // column D
    Doc d;
    auto* sheet = d.book.sheet_mut(0);
    for (std::uint32_t r = 0; r < ROWS + 3; ++r) {
        sheet->set_value(r, 0, num(r + 1));
        sheet->set_value(r, 1, num(10 * (r + 1)));
    }
    for (std::uint32_t r = 0; r < ROWS; ++r) {
        for (std::uint32_t c = 0; c < columns.size(); ++c) {
            orlith_model::cell::Cell cell;
            cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula{columns[c](r + 1), std::nullopt, std::nullopt});
            sheet->set_cell(r, FIRST + c, std::move(cell));
        }
    }
    const auto check = [&](std::string_view when) {
        for (std::uint32_t r = 0; r < ROWS; ++r) {
            for (std::uint32_t c = 0; c < columns.size(); ++c) {
                const std::string text = columns[c](r + 1);
                const Value fresh = orlith_calc::recalc::evaluate(d.book, 0, r, FIRST + c, text);
                EXPECT_EQ(d.book.sheet(0)->value(r, FIRST + c), fresh) << when << ": " << text << " in row " << r + 1;
            }
        }
    };
    d.calc.recalc_all(d.book);
    check("recalculated");
    d.edit("A3", "7");
    d.edit("B6", "-5");
    check("edited");
}

// A text-only chain far deeper than evaluation may nest, each reading the row below.
TEST(Calc, FilledDownChainComputesBottomUp) {
    Doc d;
    constexpr std::uint32_t ROWS = 3'000;
    auto* sheet = d.book.sheet_mut(0);
    for (std::uint32_t r = 0; r < ROWS; ++r) {
        orlith_model::cell::Cell cell;
        cell.formula = orlith_model::cell::FormulaRef(
            orlith_model::cell::Formula{"A" + std::to_string(r + 2) + "+1", std::nullopt, std::nullopt});
        sheet->set_cell(r, 0, std::move(cell));
    }
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("A1"), num(ROWS));
    EXPECT_TRUE(d.calc.circular.empty());
}

// Cells of one shared group hold one tree, each moved to its cell: values, readers
// and edits of the cells they read follow each cell's own position.
TEST(Calc, FormulasSharingATreeReadTheirOwnCells) {
    Doc d;
    const orlith_model::cell::Formula group = orlith_model::cell::Formula::make("A1*$C$1+SUM(A1:A2)");
    auto* sheet = d.book.sheet_mut(0);
    d.put("C1", "10");
    for (std::uint32_t r = 0; r < 4; ++r) {
        sheet->set_value(r, 0, num(r + 1));
        orlith_model::cell::Cell cell;
        cell.formula = orlith_model::cell::FormulaRef(
            orlith_model::cell::Formula::moved(*group.cached_expr, {static_cast<std::int32_t>(r), 0}));
        sheet->set_cell(r, 1, std::move(cell));
    }
    d.calc.recalc_all(d.book);
    EXPECT_EQ(d.value("B1"), num(1 * 10 + 3));
    EXPECT_EQ(d.value("B3"), num(3 * 10 + 7));
    EXPECT_EQ(d.value("B4"), num(4 * 10 + 4));
    d.edit("A3", "5");
    EXPECT_EQ(d.value("B2"), num(2 * 10 + 7));
    EXPECT_EQ(d.value("B3"), num(5 * 10 + 9));
    EXPECT_EQ(d.value("B4"), num(4 * 10 + 4));
    EXPECT_EQ(d.calc.last_eval_count, 2u);
    d.edit("C1", "1");
    EXPECT_EQ(d.value("B4"), num(4 + 4));
}

}  // namespace

// Calculate Now in manual calculation: the workbook is unchanged since its graph
// was last brought up to date, and every formula is computed again, those that
// edits left stale and one entered since the last full recalculation too.
TEST(Calc, RecalculatingAnUnchangedWorkbookComputesEveryFormula) {
    Doc d;
    d.book.calc.mode = CalcMode::Manual;
    d.put("A1", "2");
    d.put("B1", "=A1*2");
    d.put("C1", "=B1+A1");
    d.calc.recalc_all(d.book);
    d.edit("A1", "5");
    d.edit("D1", "=C1*10");
    ASSERT_EQ(d.value("D1"), num(60));
    const Workbook base = d.book;
    d.calc.recalc_edit(d.book, base);
    EXPECT_EQ(d.value("B1"), num(10));
    EXPECT_EQ(d.value("C1"), num(15));
    EXPECT_EQ(d.value("D1"), num(150));
    EXPECT_EQ(d.calc.last_eval_count, 3u);
}

// A full recalculation after an edit reads only the bands the edit wrote while
// the workbook before it held no formula; otherwise it reads every cell.
TEST(Calc, EditRecalculationReadsWrittenBandsWhenNoFormulaWas) {
    constexpr std::uint32_t ROWS = 10'000;
    struct Case {
        const char* before_b1;  // "" for none
        const char* edit_at;
        const char* edit;
        std::size_t scanned;
        const char* check_at;
        double expected;
    };
    static constexpr Case CASES[] = {
        {"", "A9000", "5", 64, "A9000", 5},
        {"", "B9000", "=SUM(A1:A3)", ROWS + 1, "B9000", 6},
        {"=A1*2", "A1", "7", ROWS + 1, "B1", 14},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.edit);
        Doc d;
        d.book = Workbook::make();
        for (std::uint32_t r = 0; r < ROWS; ++r) d.book.sheet_mut(0)->set_value(r, 0, num(r + 1));
        if (*c.before_b1) d.put("B1", c.before_b1);
        d.calc.recalc_all(d.book);
        const Workbook base = d.book;
        d.put(c.edit_at, c.edit);
        d.calc.recalc_edit(d.book, base);
        EXPECT_EQ(d.calc.last_scanned, c.scanned);
        EXPECT_EQ(d.value(c.check_at), num(c.expected));
    }
}
