// Runs paused at a deadline keep what they computed and leave the rest for
// later, never cutting a formula short; a stop does; iteration spends a budget
// of work, not of formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "orlith_calc/recalc/calc.h"
#include "orlith_model/store/cell.h"
#include "test_host.h"

namespace {

using orlith_calc::CellKey;
using orlith_calc::recalc::Calc;
using orlith_calc::recalc::SheetCell;
using orlith_core::addr::CellRef;
using orlith_core::value::Value;
using orlith_model::workbook::CalcMode;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t ROWS = 5000;

void put_formula(Workbook& book, CellRef at, const std::string& text) {
    orlith_model::cell::Cell cell;
    cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text));
    book.sheet_mut(0)->set_cell(at.row, at.col, std::move(cell));
}

Value value(const Workbook& book, CellRef at) { return book.sheet(0)->value(at.row, at.col); }

bool left(const Calc& calc, CellRef at) {
    return std::binary_search(calc.unfinished.begin(), calc.unfinished.end(), CellKey{0, at});
}

// A1:A5000 = 2 × the row, and C1 their sum, read before most of them are computed.
struct Column {
    Workbook book = test::fixture();
    Calc calc;

    Column() {
        for (std::uint32_t r = 0; r < ROWS; ++r) put_formula(book, {r, 0}, "=ROW()*2");
        put_formula(book, {0, 2}, "=SUM(A1:A5000)");
    }
    // Every cell holds its value or is left to compute.
    void expect_computed_or_left() const {
        for (std::uint32_t r = 0; r < ROWS; ++r) {
            if (!left(calc, {r, 0})) {
                EXPECT_EQ(value(book, {r, 0}), Value::number(2.0 * (r + 1))) << r;
            }
        }
    }
    void expect_all_computed() const {
        EXPECT_TRUE(calc.unfinished.empty());
        for (std::uint32_t r = 0; r < ROWS; ++r) EXPECT_EQ(value(book, {r, 0}), Value::number(2.0 * (r + 1))) << r;
        EXPECT_EQ(value(book, {0, 2}), Value::number(double{ROWS} * (ROWS + 1)));
    }
};

std::chrono::steady_clock::time_point passed() { return std::chrono::steady_clock::now() - std::chrono::seconds(1); }

TEST(StoppedRun, KeepsWhatItComputedAndResumesTheRest) {
    Column c;
    c.calc.deadline = passed();
    c.calc.recalc_all(c.book);
    // C1, the second formula, computed the column it reads and ran to its end.
    EXPECT_FALSE(left(c.calc, {0, 2}));
    EXPECT_EQ(value(c.book, {0, 2}), Value::number(double{ROWS} * (ROWS + 1)));
    EXPECT_FALSE(left(c.calc, {0, 0}));
    EXPECT_TRUE(left(c.calc, {ROWS - 1, 0}));
    EXPECT_GT(c.calc.progress(), 0.0);
    EXPECT_LT(c.calc.progress(), 1.0);
    c.expect_computed_or_left();

    // Each slice goes further, never back.
    const std::size_t after_first = c.calc.unfinished.size();
    c.calc.resume(c.book);
    EXPECT_LT(c.calc.unfinished.size(), after_first);
    c.expect_computed_or_left();

    c.calc.deadline.reset();
    c.calc.resume(c.book);
    c.expect_all_computed();
    EXPECT_EQ(c.calc.progress(), 1.0);
}

TEST(StoppedRun, CellsLeftWaitInManualModeAndJoinAnAutomaticRun) {
    for (const CalcMode mode : {CalcMode::Manual, CalcMode::Automatic}) {
        Column c;
        c.calc.deadline = passed();
        c.calc.recalc_all(c.book);
        c.calc.deadline.reset();
        c.book.calc.mode = mode;
        c.book.sheet_mut(0)->set_value(0, 4, Value::number(1));
        const SheetCell edited[] = {{0, CellRef{0, 4}}};
        c.calc.cells_changed(c.book, edited);
        if (mode == CalcMode::Automatic) {
            c.expect_all_computed();
            continue;
        }
        EXPECT_TRUE(left(c.calc, {ROWS - 1, 0}));
        c.expect_computed_or_left();
        // Calculating everything leaves nothing.
        c.calc.recalc_all(c.book);
        c.expect_all_computed();
    }
}

// A run in slices of no time writes what one run does: its pass goes on across
// the slices, through spills, the readers of spills, cycles and volatile cells.
TEST(StoppedRun, SlicesGiveTheValuesOfOneRun) {
    struct Case {
        const char* name;
        std::vector<std::pair<CellRef, std::string>> formulas;
        bool iterative = false;
    };
    std::vector<std::pair<CellRef, std::string>> column;
    for (std::uint32_t r = 0; r < 300; ++r) column.push_back({{r, 0}, "=ROW()*2+B1"});
    column.push_back({{0, 1}, "=SUM(A2:A300)/1000"});
    column.push_back({{5, 3}, "=SEQUENCE(200)"});
    column.push_back({{0, 4}, "=SUM(D6#)+COUNT(A1:A300)"});
    column.push_back({{1, 4}, "=ROWS(D6#)+NOW()*0"});
    const Case cases[] = {
        {"column, spill and readers", column},
        {"cycle", {{{0, 0}, "=B1+1"}, {{0, 1}, "=A1"}, {{2, 0}, "=A1*2"}}, true},
    };
    for (const Case& c : cases) {
        const auto book_of = [&] {
            Workbook book = test::fixture();
            book.calc.iterative = c.iterative;
            for (const auto& [at, text] : c.formulas) put_formula(book, at, text);
            return book;
        };
        Workbook whole = book_of();
        Calc one;
        one.fixed_now = 1;
        one.recalc_all(whole);

        Workbook sliced = book_of();
        Calc calc;
        calc.fixed_now = 1;
        calc.deadline = passed();
        calc.recalc_all(sliced);
        int slices = 1;
        for (; !calc.unfinished.empty() && slices < 1000; ++slices) calc.resume(sliced);
        EXPECT_GT(slices, 2) << c.name;
        EXPECT_TRUE(calc.unfinished.empty()) << c.name;
        for (std::uint32_t r = 0; r < 300; ++r)
            for (std::uint32_t col = 0; col < 5; ++col)
                EXPECT_EQ(value(sliced, {r, col}), value(whole, {r, col})) << c.name << " " << r << "," << col;
    }
}

// A1 holding the formula, iterated up to 32,767 times.
Workbook iterating(const std::string& formula) {
    Workbook book = test::fixture();
    book.calc.iterative = true;
    book.calc.max_iterations = 32'767;
    book.calc.max_change = 0.001;
    put_formula(book, {0, 0}, formula);
    return book;
}

TEST(StoppedRun, IterationResumesWhereItStopped) {
    const auto iterate = [](bool stopped) {
        Workbook book = iterating("=A1+1");
        Calc calc;
        if (stopped) calc.deadline = passed();
        calc.recalc_all(book);
        if (stopped) {
            EXPECT_TRUE(left(calc, {0, 0}));
            EXPECT_GT(value(book, {0, 0}).as_number(), 1.0);
            EXPECT_LT(value(book, {0, 0}).as_number(), 32'767.0);
            calc.deadline.reset();
            calc.resume(book);
        }
        EXPECT_TRUE(calc.unfinished.empty());
        return value(book, {0, 0});
    };
    EXPECT_EQ(iterate(false), Value::number(32'767));
    EXPECT_EQ(iterate(true), Value::number(32'767));
}

TEST(IterationBudget, CountsTheWorkOfTheFormulasInTheCycle) {
    Workbook book = iterating("=A1+1+0*SUM(SEQUENCE(1000000))");
    Calc calc;
    calc.recalc_all(book);
    // A pass builds a million elements: the first pass and ten more spend the
    // ten million units, where counting formulas would allow all 32,767 passes.
    EXPECT_EQ(value(book, {0, 0}), Value::number(11));
    EXPECT_TRUE(calc.unfinished.empty());
}

}  // namespace
