// Incremental recalculation against full recalculation: random workbooks edited
// at random; after every edit each cell must equal what a full recalculation of
// a copy gives. Formulas read only rows above their own, so there are no cycles,
// and spills sit in their own column, four rows apart, so they never collide.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "orlith_calc/recalc/calc.h"
#include "orlith_model/store/cell.h"
#include "test_host.h"

namespace {

using orlith_calc::recalc::Calc;
using orlith_calc::recalc::SheetCell;
using orlith_core::addr::CellRef;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t ROWS = 24;
constexpr std::uint32_t GRID_COLS = 6;   // A:F hold numbers and formulas
constexpr std::uint32_t SPILL_COL = 7;   // H holds array formulas spilling into H:I
constexpr std::uint32_t SPILL_EVERY = 4;

struct Random {
    std::mt19937 gen{20261214};
    std::uint32_t below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(gen); }

    std::string cell_above(std::uint32_t row) {
        const std::uint32_t col = below(3) == 0 ? SPILL_COL + below(2) : below(GRID_COLS);
        const std::string sheet = below(4) == 0 ? "Sheet2!" : "";
        return sheet + CellRef{below(row), col}.a1();
    }
    std::string term(std::uint32_t row) {
        if (row == 0 || below(4) == 0) return std::to_string(below(10));
        if (below(3) == 0) {
            const std::uint32_t first = below(row);
            return "SUM(" + CellRef{first, below(GRID_COLS)}.a1() + ":" + CellRef{row - 1, SPILL_COL + 1}.a1() + ")";
        }
        return cell_above(row);
    }
    std::string formula(std::uint32_t row) {
        std::string text = "=" + term(row);
        for (std::uint32_t n = below(3); n > 0; --n) text += "+" + term(row);
        return text;
    }
    std::string array_formula(std::uint32_t row) {
        static const char* const shapes[] = {"{1;2;3}", "{1,2;3,4}", "{5,6}", "{7;8}"};
        std::string text = "=" + std::string(shapes[below(4)]);
        if (row > 0 && below(2) == 0) text += "*" + cell_above(row);
        return text;
    }
};

void put(Workbook& book, std::size_t sheet, CellRef at, const std::string& input) {
    auto* s = book.sheet_mut(sheet);
    if (input.empty()) {
        s->remove_cell(at.row, at.col);
    } else if (input.front() == '=') {
        orlith_model::cell::Cell cell;
        cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(input));
        s->set_cell(at.row, at.col, std::move(cell));
    } else {
        s->set_value(at.row, at.col, Value::number(std::stod(input)));
    }
}

// A random position of either kind and what to put there.
std::pair<CellRef, std::string> random_edit(Random& rnd) {
    if (rnd.below(4) == 0) {
        const CellRef at{rnd.below(ROWS / SPILL_EVERY) * SPILL_EVERY, SPILL_COL};
        const std::uint32_t kind = rnd.below(4);
        return {at, kind == 0 ? std::string() : kind == 1 ? std::to_string(rnd.below(10)) : rnd.array_formula(at.row)};
    }
    const CellRef at{rnd.below(ROWS), rnd.below(GRID_COLS)};
    const std::uint32_t kind = rnd.below(5);
    return {at, kind == 0 ? std::string() : kind == 1 ? std::to_string(rnd.below(100)) : rnd.formula(at.row)};
}

TEST(CalcDifferential, IncrementalMatchesFullRecalculation) {
    Random rnd;
    for (int round = 0; round < 6; ++round) {
        Workbook book = test::fixture();
        for (int i = 0; i < 60; ++i) {
            const auto [at, input] = random_edit(rnd);
            put(book, rnd.below(2), at, input);
        }
        Calc calc;
        calc.recalc_all(book);
        for (int step = 0; step < 80; ++step) {
            const std::size_t sheet = rnd.below(2);
            const auto [at, input] = random_edit(rnd);
            put(book, sheet, at, input);
            const SheetCell changed[] = {{sheet, at}};
            calc.cells_changed(book, changed);

            Workbook fresh = book;
            Calc full;
            full.recalc_all(fresh);
            for (std::size_t s = 0; s < 2; ++s)
                for (std::uint32_t r = 0; r < ROWS + 3; ++r)
                    for (std::uint32_t c = 0; c <= SPILL_COL + 1; ++c)
                        ASSERT_EQ(book.sheet(s)->value(r, c), fresh.sheet(s)->value(r, c))
                            << "round " << round << " step " << step << " after " << input << " at "
                            << at.a1() << " on sheet " << sheet << ": sheet " << s << " " << CellRef{r, c}.a1();
        }
    }
}

}  // namespace
