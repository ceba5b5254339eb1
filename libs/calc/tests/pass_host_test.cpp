// The pass host: computing formula cells once each, cycles, deep chains, reading
// ranges and spills during a pass, shaping results, and one-off evaluation.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_calc/recalc/fit_to_range.h"
#include "orlith_calc/recalc/pass_host.h"
#include "orlith_core/clock.h"
#include "orlith_formula/parser.h"
#include "orlith_model/store/cell.h"
#include "test_host.h"
#include "orlith_core/sanitized.h"

namespace {

using orlith_calc::CellKey;
using orlith_calc::recalc::evaluate;
using orlith_calc::recalc::fit_to_range;
using orlith_calc::recalc::Formulas;
using orlith_calc::recalc::PassHost;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

// The text must be a valid reference, as the parse result is used unchecked; for a range, the top
// left cell is taken.
CellRef at(std::string_view a1) { return RangeRef::parse(a1)->start; }
CellKey key(std::string_view a1, std::uint64_t sheet = 0) { return CellKey{sheet, at(a1)}; }

Value circ() { return Value::error(CellError::Circ); }
Value spill() { return Value::error(CellError::Spill); }
// An array constant, or any constant, read as a formula would give it.
Value constant(std::string_view text) { return evaluate(Workbook::make(), 0, 0, 0, text); }

// The fixture workbook (Sheet1, Sheet2 with the table Sales) and the pass over
// its formula cells.
struct Pass {
    Workbook book = test::fixture();
    Formulas formulas;
    // The host advances this state in place, so a test can compare it before and after a
    // computation to see whether a random number was drawn.
    std::uint64_t rng = 0x9E3779B97F4A7C15;

    // A formula cell of the pass; `stored` is the result the sheet holds from before.
    void formula(std::string_view a1, std::string_view text, Value stored = {}, std::uint32_t sheet = 0) {
        // The cell has to be in the sheet before it joins, because join reads the formula back
        // from there.
        put(a1, text, std::move(stored), sheet);
        join(a1, sheet);
    }
    // Adds the formula cell to the pass; the pass borrows its tree and range from the cell.
    void join(std::string_view a1, std::uint32_t sheet = 0) {
        const auto& formula = book.sheet(sheet)->cells.get(at(a1).row, at(a1).col)->formula;
        formulas.set(CellKey{sheet, at(a1)}, formula.tree()->get(), {}, formula.array());
    }
    // A formula cell that is not part of the pass.
    void put(std::string_view a1, std::string_view text, Value stored = {}, std::uint32_t sheet = 0) {
        orlith_model::cell::Cell cell;
        // The result is stored beside the formula without being checked against it, which is how a
        // test sets up a stale value.
        cell.value = std::move(stored);
        cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text));
        book.sheet_mut(sheet)->set_cell(at(a1).row, at(a1).col, std::move(cell));
    }
    void value(std::string_view a1, Value v, std::uint32_t sheet = 0) {
        book.sheet_mut(sheet)->set_value(at(a1).row, at(a1).col, std::move(v));
    }
    PassHost host() { return PassHost::make(book, formulas, rng, 46000.5); }
};

TEST(PassHost, CyclesAreMetOnceAndListed) {
    Pass self;
    self.formula("A1", "=A1+1");
    PassHost one = self.host();
    EXPECT_EQ(one.compute(key("A1")), circ());
    // The cell is both the start and the end of its cycle, yet it is listed once.
    EXPECT_EQ(one.circular, std::vector<CellKey>{key("A1")});

    Pass pair;
    pair.formula("A1", "=B1");
    pair.formula("B1", "=A1");
    PassHost two = pair.host();
    // A1 asks for B1, which asks for A1 while that is still being computed. The cycle is recorded
    // at A1, and both cells get the error.
    EXPECT_EQ(two.compute(key("A1")), circ());
    // B1 already has its result from the computation of A1, so asking for it again adds no second
    // entry to the list.
    EXPECT_EQ(two.compute(key("B1")), circ());
    EXPECT_EQ(two.circular, std::vector<CellKey>{key("A1")});
}

TEST(PassHost, EachFormulaComputesOnceAndOthersReadTheirStoredValue) {
    Pass p;
    p.formula("A1", "=RAND()");
    p.formula("B1", "=A1");
    p.formula("C1", "=A1+D1");
    p.put("D1", "=1/0", Value::number(5));  // stale, outside the pass
    PassHost host = p.host();
    // Computing B1 first computes A1 on demand, and that makes the only random draw of the pass.
    const Value b1 = host.compute(key("B1"));
    const std::uint64_t after_one_draw = p.rng;
    // C1 must add the same draw that B1 saw to the 5 stored in D1. A second draw would change the
    // sum, and computing D1 would give a division error.
    EXPECT_EQ(host.compute(key("C1")).as_number(), b1.as_number() + 5);
    EXPECT_EQ(p.rng, after_one_draw);
    // A1, B1 and C1 are counted; D1 is only read.
    EXPECT_EQ(host.computed_count(), 3u);
}

TEST(PassHost, RandomIsXorshift64Star) {
    std::uint64_t rng = 0x123456789ABCDEF0;
    const Workbook book = Workbook::make();
    const Formulas none;
    PassHost host = PassHost::make(book, none, rng, 0);
    // Compared exactly, since a fixed starting state has to give the same number every time. The
    // next check shows that the caller's state has moved on.
    EXPECT_EQ(host.random(), 0.7186738571089615);
    EXPECT_NE(rng, 0x123456789ABCDEF0u);
}

TEST(PassHost, ADeepChainComputesWithoutCycles) {
    // Asking for A1 needs all 100,000 cells, too many to compute by plain nested calls. Cells
    // waiting for the ones below must not be taken for a cycle. Row r holds N - r + 1, so A1 is
    // 100,000 and the last row is 1.
    constexpr std::uint32_t N = 100'000;
    Pass p;
    for (std::uint32_t r = 1; r < N; ++r)
        p.formula("A" + std::to_string(r), "=A" + std::to_string(r + 1) + "+1");
    p.formula("A" + std::to_string(N), "=1");
    PassHost host = p.host();
    // Top first: each cell reads the one below, not yet computed.
    for (std::uint32_t r = 1; r <= N; ++r) ASSERT_EQ(host.compute(key("A" + std::to_string(r))).as_number(), N - r + 1);
    EXPECT_TRUE(host.circular.empty());
}

TEST(PassHost, AChainTheWalkCannotFollowNestsUpToTheLimit) {
    // The name makes each tree opaque to the walk: 2,001 nested computations.
    // Sanitizer frames are larger: an 8 MB stack holds about 1,400 of them.
#if ORLITH_ADDRESS_SANITIZER
    constexpr std::uint32_t N = 1'000;
#else
    constexpr std::uint32_t N = 2'001;
#endif
    Pass p;
    // Rate*0 adds nothing to the value and is there only to put a name in the formula, so A1 still
    // counts the rows and must equal N.
    for (std::uint32_t r = 1; r < N; ++r)
        p.formula("A" + std::to_string(r), "=A" + std::to_string(r + 1) + "+Rate*0+1");
    p.formula("A" + std::to_string(N), "=1");
    PassHost host = p.host();
    EXPECT_EQ(host.compute(key("A1")), Value::number(N));
    // The message reads the first listed cell, which is possible because it is evaluated only when
    // the list is not empty.
    EXPECT_TRUE(host.circular.empty()) << "met at row " << host.circular.front().cell.row + 1;
}

TEST(PassHost, ALongCycleIsStillACycle) {
    // The remainder below closes the loop: row 1 reads row 2, and row 3,000 reads row 3000 % 3000
    // + 1 = 1.
    constexpr std::uint32_t N = 3'000;
    Pass p;
    for (std::uint32_t r = 1; r <= N; ++r)
        p.formula("A" + std::to_string(r), "=A" + std::to_string(r % N + 1) + "+1");
    PassHost host = p.host();
    for (std::uint32_t r = 1; r <= N; ++r) EXPECT_EQ(host.compute(key("A" + std::to_string(r))), circ()) << r;
    // Only the presence of an entry is checked, not which cell of the loop was met first; the
    // error itself is required in every cell.
    EXPECT_FALSE(host.circular.empty());
}

TEST(PassHost, AnUnreadCycleBeyondTheSwitchDepthIsNoCycle) {
    Pass p;
    // This chain makes the computation reach X1 from 300 cells deep, not at the start.
    for (std::uint32_t r = 1; r < 300; ++r)
        p.formula("A" + std::to_string(r), "=A" + std::to_string(r + 1) + "+1");
    p.formula("A300", "=X1");
    // X1 names Y1 and Y1 reads X1, so the references form a loop, but the branch with Y1 is never
    // taken. Judging by references alone would report a cycle that the values do not have.
    p.formula("X1", "=IF(FALSE,Y1,1)");
    p.formula("Y1", "=X1");
    PassHost host = p.host();
    // A300 takes 1 from X1 and each of the 299 cells above adds 1, giving 300.
    EXPECT_EQ(host.compute(key("A1")).as_number(), 300);
    EXPECT_EQ(host.compute(key("X1")).as_number(), 1);
    EXPECT_EQ(host.compute(key("Y1")).as_number(), 1);
    EXPECT_TRUE(host.circular.empty());
}

TEST(PassHost, SpillsComputedInThePassAreRead) {
    Pass p;
    p.formula("A1", "={1,2,3}");
    // C1 has no cell of its own; its 3 exists only in the spill of A1. The formulas below read the
    // same spill through a range and through the # operator, where one row plus three columns
    // gives 4.
    p.formula("A2", "=C1");
    p.formula("A3", "=SUM(A1:C1)");
    p.formula("A4", "=ROWS(A1#)+COLUMNS(A1#)");
    PassHost host = p.host();
    EXPECT_EQ(host.compute(key("A1")).as_number(), 1);
    // Asserted, because the next line dereferences the result.
    ASSERT_TRUE(host.spills.find(key("A1")));
    EXPECT_EQ(*host.spills.find(key("A1")), constant("={1,2,3}"));
    EXPECT_EQ(host.compute(key("A2")).as_number(), 3);
    EXPECT_EQ(host.compute(key("A3")).as_number(), 6);
    EXPECT_EQ(host.compute(key("A4")).as_number(), 4);
    // The range begins inside the spill and ends one cell past it, so it takes the second and
    // third values and then an empty one.
    const std::vector<Value> part = host.range_values(0, *RangeRef::parse("B1:D1"));
    EXPECT_EQ(part, (std::vector<Value>{Value::number(2), Value::number(3), Value()}));
    int seen = 0;
    // Returns true each time so that the visit goes on to the end of the range.
    const auto count = [&](const Value&) { return ++seen > 0; };
    // Any spill of the pass on the sheet, or a spilled value in the range, sends readers to range_values.
    EXPECT_FALSE(host.visit_range(0, *RangeRef::parse("E1:E9"), count));
    EXPECT_TRUE(host.visit_range(1, *RangeRef::parse("B2:B4"), count));
    // The three calls all come from B2:B4 on Sheet2, so the refused visit before it must not have
    // handed over any value.
    EXPECT_EQ(seen, 3);

    // Here the spill is already laid out in the sheet and its formula is not part of the pass, so
    // nothing is computed and the reader has to find the stored array.
    Pass laid_out;
    laid_out.put("A1", "={1,2}", Value::number(1));
    orlith_core::value::Array two = constant("={1,2}").as_array();
    laid_out.book.sheet_mut(0)->spill_ranges.make_mut().set(at("A1"), orlith_core::Shared(two));
    PassHost reader = laid_out.host();
    // The value of B1 exists only in the spill, so the visit is refused. A1 alone can be visited,
    // since the value of the anchor is stored in its own cell.
    EXPECT_FALSE(reader.visit_range(0, *RangeRef::parse("B1"), count));
    EXPECT_TRUE(reader.visit_range(0, *RangeRef::parse("A1"), count));
    EXPECT_EQ(reader.range_values(0, *RangeRef::parse("A1:C1")),
              (std::vector<Value>{Value::number(1), Value::number(2), Value()}));
}

// Reads of an area are shared once it is read twice; a spill laid over it later in
// the pass, or a read that met a cycle, must not leave a reader with stale values.
TEST(PassHost, SharedAreaReadsStayCurrent) {
    // The area starts at A2, just below the formula in A1, so reading it does not bring about the
    // computation of A1. That lets the first two reads happen before the spill exists.
    Pass spilled;
    spilled.formula("B1", "=MAX(A2:A101)");
    spilled.formula("B2", "=MAX(A2:A101)");
    spilled.formula("A1", "=SEQUENCE(10)");
    spilled.formula("B3", "=MAX(A2:A101)");
    PassHost host = spilled.host();
    EXPECT_EQ(host.compute(key("B1")), Value::number(0));
    EXPECT_EQ(host.compute(key("B2")), Value::number(0));
    // Lays 1 to 10 over A1:A10, the last nine of them inside the area already read twice. If the
    // shared values were kept, B3 would still give 0.
    host.compute(key("A1"));
    EXPECT_EQ(host.compute(key("B3")), Value::number(10));

    // A51's read nests in A50's and sees both under computation.
    Pass cyclic;
    cyclic.formula("A50", "=IFERROR(MAX(A1:A100),7)");
    cyclic.formula("A51", "=IFERROR(MAX(A1:A100),8)");
    cyclic.formula("B1", "=MAX(A1:A100)");
    PassHost reader = cyclic.host();
    // A50 reads the area and meets itself, so its maximum is an error and it falls back to 7; on
    // the way, A51 falls back to 8 in the same manner.
    EXPECT_EQ(reader.compute(key("A50")), Value::number(7));
    // By now both cells have plain values, so the maximum is 8. Reusing what the nested reads saw
    // would bring the cycle error in here.
    EXPECT_EQ(reader.compute(key("B1")), Value::number(8));
}

TEST(PassHost, ResultsAreShapedAndBlockedSpillsShowSpill) {
    Pass p;
    // A reference to an empty cell shows as 0 when it is the result of a formula cell, while the
    // one-off evaluation of the same text stays empty.
    p.formula("A1", "=Z99");
    // The anchor is in the last row of the sheet, so the other four values have nowhere to go.
    p.formula("A1048576", "=SEQUENCE(5)");
    p.formula("C1", "=SEQUENCE(2)");
    p.value("C2", Value::from("typed"));
    p.formula("D1", "=SEQUENCE(2)");
    // This formula is outside the pass but still occupies its cell, so it blocks the spill of D1
    // just as typed text blocks that of C1.
    p.put("D2", "=1");
    p.formula("E1", "=SEQUENCE(1,2)");
    // The spill of E1 would reach F1, which belongs to a merged area; that blocks it even though
    // the cell is empty.
    p.book.sheet_mut(0)->merges.push_back(*RangeRef::parse("F1:F2"));
    p.formula("C4", "=SEQUENCE(1,2)", {}, 1);  // in the table Sales, spilling over the empty D4
    p.formula("H1", "=SEQUENCE(2)");
    // Formatting alone does not occupy a cell, so H1 may spill over it.
    p.book.sheet_mut(0)->set_style(1, 7, 3);  // H2 holds a style only
    // B2 is left empty between 4 and 6, so the spilled copy must hold 0 in its place.
    p.formula("J1", "=B1:B3");
    // The top left corner of a PIVOTBY result is blank and stays blank when the call is the whole
    // formula. Wrapped in IF, as in P1, the same corner becomes 0.
    p.formula("K1", "=PIVOTBY({\"a\";\"a\";\"b\"},{\"x\";\"y\";\"x\"},{1;2;3},SUM)");
    p.formula("P1", "=IF(TRUE,PIVOTBY({\"a\";\"a\";\"b\"},{\"x\";\"y\";\"x\"},{1;2;3},SUM))");
    p.value("B1", Value::number(4));
    p.value("B3", Value::number(6));
    PassHost host = p.host();
    EXPECT_EQ(host.compute(key("A1")), Value::number(0));
    EXPECT_EQ(host.compute(key("A1048576")), spill());
    EXPECT_EQ(host.compute(key("C1")), spill());
    EXPECT_EQ(host.compute(key("D1")), spill());
    EXPECT_EQ(host.compute(key("E1")), spill());
    EXPECT_EQ(host.compute(key("C4", 1)), spill());
    EXPECT_EQ(host.compute(key("H1")), Value::number(1));
    EXPECT_EQ(host.compute(key("J1")), Value::number(4));
    EXPECT_EQ(*host.spills.find(key("J1")), constant("={4;0;6}"));
    EXPECT_EQ(host.compute(key("K1")), Value());
    EXPECT_TRUE(host.spills.find(key("K1"))->as_array().data[0].is_empty());
    EXPECT_EQ(host.compute(key("P1")), Value::number(0));
    // A blocked formula leaves no array behind, otherwise readers of C2 could get the spilled
    // value instead of the typed text.
    EXPECT_FALSE(host.spills.contains(key("C1")));
    // Blocked spills show nothing to the pass.
    EXPECT_EQ(host.cell_value(0, at("C2").row, at("C2").col), Value::from("typed"));
}

TEST(PassHost, OldSpillsBlockUnlessTheirFormulaIsRecomputed) {
    for (const bool recomputed : {true, false}) {
        Pass p;
        // B1's old spill covered B1:B2; A2 now spills over B2.
        orlith_core::value::Array old = constant("={7;8}").as_array();
        // Recorded in the sheet as left by an earlier run, so B2 counts as taken when the pass
        // starts.
        p.book.sheet_mut(0)->spill_ranges.make_mut().set(at("B1"), orlith_core::Shared(old));
        if (recomputed) p.formula("B1", "=SEQUENCE(1,2)", Value::number(7));
        else p.put("B1", "={7;8}", Value::number(7));
        // Needs A2:B2. When B1 is in the pass, its new result lies across B1:C1 and frees B2; when
        // it is not, the old spill still stands and blocks.
        p.formula("A2", "=SEQUENCE(1,2)");
        PassHost host = p.host();
        EXPECT_EQ(host.compute(key("A2")), recomputed ? Value::number(1) : spill()) << recomputed;
    }
}

TEST(PassHost, LegacyArrayFormulasFitTheirRange) {
    const RangeRef a1_c2 = *RangeRef::parse("A1:C2");
    // A single row is repeated down the range, and the third column, which has no source, is
    // filled with #N/A. A single value, as in the next two checks, fills every cell.
    EXPECT_EQ(fit_to_range(constant("={1,2}"), a1_c2), constant("={1,2,#N/A;1,2,#N/A}"));
    EXPECT_EQ(fit_to_range(constant("={5}"), a1_c2), constant("={5,5,5;5,5,5}"));
    EXPECT_EQ(fit_to_range(Value::number(5), a1_c2), constant("={5,5,5;5,5,5}"));
    // A range smaller than the result cuts it off, leaving the top left value.
    EXPECT_EQ(fit_to_range(constant("={1;2;3}"), *RangeRef::parse("A1")), Value::number(1));
    // Whole columns A to Z are over 27 million cells, so an error is given instead of an array of
    // that size.
    EXPECT_EQ(fit_to_range(Value::number(5), *RangeRef::parse("A:Z")), Value::error(CellError::Num));

    Pass p;
    p.put("A1", "={1,2}");
    // The array range is set on a copy, which is then put back in the sheet. Joining must come
    // last, because it takes the range from the stored cell.
    orlith_model::cell::Cell cell = *p.book.sheet(0)->cells.get(0, 0);
    cell.formula.make_mut().array = a1_c2;
    p.book.sheet_mut(0)->set_cell(0, 0, std::move(cell));
    p.join("A1");
    PassHost host = p.host();
    EXPECT_EQ(host.compute(key("A1")), Value::number(1));
    EXPECT_EQ(*host.spills.find(key("A1")), constant("={1,2,#N/A;1,2,#N/A}"));
}

TEST(OneOff, EvaluatesTextWhereItStands) {
    Workbook book = test::fixture();
    orlith_model::cell::Cell a1;
    // Stored without computing, so a read of A1 that gives 5 shows that the one-off evaluation
    // does not recompute other cells.
    a1.value = Value::number(5);
    a1.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("=B1*2"));
    book.sheet_mut(0)->set_cell(0, 0, std::move(a1));
    for (const char* b : {"B1", "B2", "B3"}) book.sheet_mut(0)->set_value(at(b).row, at(b).col, Value::number(1));
    struct Case {
        const char* text;
        Value want;
    };
    // Both RAND cases expect the same number, the first draw of RandomIsXorshift64Star, so one
    // evaluation does not move the generator on for the next.
    const Case cases[] = {
        {"=1+", Value::error(CellError::Name)},
        {"1+1", Value::number(2)},
        {"=1+1", Value::number(2)},
        {"=ROW()", Value::number(10)},
        {"=B1:B3", constant("={1;1;1}")},
        {"=Z99", Value()},
        {"=A1", Value::number(5)},  // stale: B1*2 would be 2
        {"=SUM(B1#)", Value::error(CellError::Ref)},  // no spill anchored there
        {"=RAND()", Value::number(0.7186738571089615)},
        {"=RAND()", Value::number(0.7186738571089615)},
    };
    // Row 9 and column 2 count from zero, so the formulas stand in C10 and ROW() gives 10.
    for (const Case& c : cases) EXPECT_EQ(evaluate(book, 0, 9, 2, c.text), c.want) << c.text;
    // A sheet index that names no sheet reads as empty.
    EXPECT_EQ(evaluate(book, 9, 0, 0, "=A1"), Value());
}

// Windows filled down a column give what reading their cells in order gives, bit
// for bit, whatever the column holds: whole numbers are slid, the rest read, and
// minimums and maximums slid over anything.
TEST(PassHost, WindowsFilledDownAColumnAddAsTheirCells) {
    // With these sizes the windows start at rows 1 to 81, and each one drops one cell and takes in
    // one new cell compared with the window above.
    constexpr std::uint32_t ROWS = 120, HEIGHT = 40;
    const struct {
        const char* name;
        Value (*cell)(std::uint32_t row);
    } cases[] = {
        {"whole numbers", [](std::uint32_t r) { return Value::number(double(r * 37 % 101) - 50); }},
        {"decimals", [](std::uint32_t r) { return Value::number((r % 7) * 0.1 + r * 1e-3); }},
        {"text, blanks and booleans among numbers",
         [](std::uint32_t r) {
             // Only the rows with remainder 0 or 4 hold numbers, so windows gain and lose cells
             // that must not count as well as cells that do.
             if (r % 5 == 1) return Value::from("x");
             if (r % 5 == 2) return Value();
             if (r % 5 == 3) return Value::boolean(true);
             return Value::number(r);
         }},
        {"an error", [](std::uint32_t r) { return r == 70 ? Value::error(CellError::NA) : Value::number(r); }},
        {"whole numbers too large to add exactly",
         [](std::uint32_t r) { return Value::number(r % 3 == 0 ? 0x1p52 + r : -double(r)); }},
        {"two errors, the first leaving first",
         [](std::uint32_t r) {
             // The errors are in rows 21 and 36. Windows starting at rows 1 to 21 hold both and
             // must show #N/A; those starting at 22 to 36 hold only #DIV/0!, so the result has to
             // change when the first error leaves. COUNT passes over both.
             if (r == 20) return Value::error(CellError::NA);
             if (r == 35) return Value::error(CellError::Div0);
             return Value::number(r);
         }},
        {"ties and runs that fall and rise", [](std::uint32_t r) { return Value::number(double(r % 23 < 12 ? r % 23 : 23 - r % 23) - 4); }},
        {"no numbers above the formula", [](std::uint32_t r) { return r % 2 ? Value::from("t") : Value(); }},
    };
    for (const auto& c : cases) {
        Pass pass;
        for (std::uint32_t r = 0; r < ROWS; ++r)
            pass.book.sheet_mut(0)->set_value(r, 0, c.cell(r));
        // A formula of the pass inside the column, read where it stands.
        pass.formula("A90", "=2.5*2");
        // Keeps each formula's cell and text so that the same text can be evaluated separately
        // afterwards.
        std::vector<std::pair<std::string, std::string>> windows;
        for (std::uint32_t r = 1; r + HEIGHT - 1 <= ROWS; ++r) {
            const std::string range = "A" + std::to_string(r) + ":A" + std::to_string(r + HEIGHT - 1);
            for (const auto& [fn, column] : {std::pair{"SUM", "C"}, {"COUNT", "D"}, {"AVERAGE", "E"}, {"MIN", "F"}, {"MAX", "G"}}) {
                const std::string cell = column + std::to_string(r);
                const std::string text = std::string("=") + fn + "(" + range + ")";
                pass.formula(cell, text);
                windows.emplace_back(cell, text);
            }
        }
        PassHost host = pass.host();
        std::size_t next = 0;
        // Runs through the pass from its first formula, so the windows are computed as a whole
        // before single results are asked for below.
        EXPECT_TRUE(host.compute_from(next));
        test::TestHost cells_read(pass.book);
        for (const auto& [at_cell, text] : windows) {
            // The expected value comes from a plain evaluator on a different host, so it does not
            // depend on how the pass handles neighbouring windows.
            orlith_calc::eval::Evaluator e(cells_read, 0, at(at_cell));
            const Value want = e.value(orlith_formula::parser::parse_syntax(text).value());
            // Compared without tolerance: a sum of decimals added in another order may differ in
            // its last bit and would fail here.
            EXPECT_EQ(host.compute(key(at_cell)), want) << c.name << ": " << at_cell << " " << text;
        }
    }
}

TEST(OneOff, TheClockIsLocalTime) {
    using namespace std::chrono;
    // 2026-01-01 12:00 UTC, two hours east of it: 14:00 local.
    orlith_core::date::ScopedClock clock(sys_days(year(2026) / January / 1) + hours(12), hours(2));
    // 46023 is the day number of 1 January 2026, and 14.0 / 24 is the local time of day; in UTC
    // the fraction would be one half. TODAY gives the whole number alone.
    EXPECT_DOUBLE_EQ(evaluate(Workbook::make(), 0, 0, 0, "=NOW()").as_number(), 46023 + 14.0 / 24);
    EXPECT_EQ(evaluate(Workbook::make(), 0, 0, 0, "=TODAY()").as_number(), 46023);
    orlith_core::date::ScopedClock before_1970(sys_days(year(1969) / December / 31));
    EXPECT_EQ(evaluate(Workbook::make(), 0, 0, 0, "=NOW()").as_number(), 46302.5);
}

}  // namespace
