// SUBTOTAL and AGGREGATE where the case files cannot reach: rows hidden by a
// filter or by hand, and values laid out by spills, stored or of the pass.
#include <gtest/gtest.h>

#include <string_view>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_calc/recalc/pass_host.h"
#include "orlith_model/store/cell.h"
#include "test_host.h"

namespace {

using orlith_calc::CellKey;
using orlith_calc::recalc::evaluate;
using orlith_calc::recalc::Formulas;
using orlith_calc::recalc::PassHost;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

CellRef at(std::string_view a1) { return RangeRef::parse(a1)->start; }

void put_formula(Workbook& book, std::string_view a1, std::string_view text, Value stored = {}) {
    orlith_model::cell::Cell cell;
    cell.value = std::move(stored);
    cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text));
    book.sheet_mut(0)->set_cell(at(a1).row, at(a1).col, std::move(cell));
}

// A1:A10 hold 1 to 10; rows 3 to 5 are hidden, under an autofilter or by hand.
Workbook hidden_rows(bool filtered) {
    Workbook book = test::fixture();
    auto* sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 10; ++r) sheet->set_value(r, 0, Value::number(r + 1));
    auto& rows = sheet->rows.make_mut();
    for (std::uint32_t r = 2; r <= 4; ++r) rows[r].hidden = true;
    if (filtered) {
        orlith_model::features::AutoFilter filter{*RangeRef::parse("A1:A10"), {}};
        filter.criteria.emplace_back(0, orlith_model::features::FilterCriterion::Values{{"1", "2", "6"}, false});
        sheet->autofilter = filter;
    }
    return book;
}

TEST(Subtotal, HiddenRowsAreSkippedAsTheFunctionAndOptionSay) {
    const struct {
        std::string_view formula;
        double filtered;  // rows 3 to 5 hidden by the filter
        double by_hand;   // the same rows hidden with no filter
    } cases[] = {
        {"=SUBTOTAL(9,A1:A10)", 43, 55},     {"=SUBTOTAL(109,A1:A10)", 43, 43},
        {"=SUBTOTAL(2,A:A)", 7, 10},         {"=AGGREGATE(9,0,A1:A10)", 55, 55},
        {"=AGGREGATE(9,1,A1:A10)", 43, 43},  {"=AGGREGATE(9,6,A1:A10)", 55, 55},
        {"=AGGREGATE(14,7,A1:A10,7)", 1, 1}, {"=SUBTOTAL(9,A1:A10,{100})", 143, 155},
    };
    const Workbook filtered = hidden_rows(true);
    const Workbook by_hand = hidden_rows(false);
    for (const auto& c : cases) {
        EXPECT_EQ(evaluate(filtered, 0, 19, 10, c.formula), Value::number(c.filtered)) << c.formula;
        EXPECT_EQ(evaluate(by_hand, 0, 19, 10, c.formula), Value::number(c.by_hand)) << c.formula;
    }
}

TEST(Subtotal, SpilledValuesAreCollectedUnlessTheirRowIsHidden) {
    // A spill the sheet holds from an earlier pass; its anchor is not recomputed.
    Workbook book = test::fixture();
    put_formula(book, "A1", "={1;2;3}", Value::number(1));
    book.sheet_mut(0)->spill_ranges.make_mut().set(at("A1"), orlith_core::Shared(
                                                                  evaluate(book, 0, 0, 0, "={1;2;3}").as_array()));
    EXPECT_EQ(evaluate(book, 0, 0, 5, "=SUBTOTAL(9,A1:A3)"), Value::number(6));
    EXPECT_EQ(evaluate(book, 0, 0, 5, "=SUBTOTAL(9,A:XFD)"), Value::number(6));
    book.sheet_mut(0)->rows.make_mut()[1].hidden = true;
    EXPECT_EQ(evaluate(book, 0, 0, 5, "=SUBTOTAL(109,A1:A3)"), Value::number(4));
}

TEST(Subtotal, SpillsOfThePassAreCollectedAndNestedSubtotalsNeverComputed) {
    Workbook book = test::fixture();
    put_formula(book, "A1", "={1;2;3}");
    put_formula(book, "B1", "=SUBTOTAL(9,A1:B4)");
    put_formula(book, "B4", "=AGGREGATE(9,4,A1:A3)");
    Formulas formulas;
    for (const char* a1 : {"A1", "B1", "B4"}) {
        const auto& formula = book.sheet(0)->cells.get(at(a1).row, at(a1).col)->formula;
        formulas.set(CellKey{0, at(a1)}, formula.tree()->get(), {}, formula.array());
    }
    std::uint64_t rng = 1;
    PassHost host = PassHost::make(book, formulas, rng, 46000.5);
    // B1 reads the spill A1 lays out, and neither itself nor B4.
    EXPECT_EQ(host.compute(CellKey{0, at("B1")}), Value::number(6));
    EXPECT_TRUE(host.circular.empty());
    EXPECT_EQ(host.computed(CellKey{0, at("B4")}), nullptr);
}

}  // namespace
