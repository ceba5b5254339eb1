/*
 * Tests the what-if commands from the bottom up: reading cell and range parameters, trial
 * calculations, the root search, and then goal seek and data tables run as commands. A `Trial` is
 * made from a document and run with a list of inputs to try and a list of outputs to read, leaving
 * the document as it was. Much of the trial part guards against values that one run leaves behind
 * for the next, so those tests run one trial several times, in a fixed order. The command tests
 * compare replies, cells and history.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_calc/recalc/calc.h"
#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/whatif.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "whatif_fixture.h"

namespace {

namespace whatif = orlith_engine::cmd::whatif;
using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::WorkbookHandle;
using orlith_engine::json_text;
using orlith_model::workbook::CalcSettings;
using orlith_model::workbook::Workbook;
using whatif::TrialInput;
using whatif::TrialOutput;
using namespace whatif_fixture;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Copies the workbook, changes the copy and puts it in under a new handle, because the handle
// gives read access only. No command runs, so nothing is recalculated and no undo step appears.
void change_calc(Session& session, const std::function<void(CalcSettings&)>& change) {
    DocState& doc = session.docs[0];
    Workbook wb = *doc.wb;
    change(wb.calc);
    doc.wb = WorkbookHandle(std::move(wb));
}

// Call it once the cells are entered: they are then computed as usual, and only later changes fall
// under manual calculation.
void manual(Session& session) {
    change_calc(session, [](CalcSettings& calc) { calc.mode = orlith_model::workbook::CalcMode::Manual; });
}

// Sheets are given by index from 0, so `1!B1:B9` is on Sheet2. A range of one cell prints as that
// cell alone, such as `0!C1`.
std::string where(std::size_t sheet, const orlith_core::addr::RangeRef& range) {
    return std::to_string(sheet) + "!" + range.a1();
}

// ---- References ----

TEST(WhatIfArgs, CellArgReadsOneCellOnANamedSheet) {
    struct Case {
        json params;
        const char* want;  // "sheet index!cell" or the message
    };
    // The sheet name ends at the last `!`, so `Sheet1!A1!B2` asks for a sheet called `Sheet1!A1`.
    // Names match without regard to case but as a whole, so `Sheet22` does not find Sheet2. Quotes
    // around a name are optional here, and a doubled quote inside them stands for one. A value
    // that is no string counts as missing, and so does a key looked up in an array.
    const Case cases[] = {
        {{{"set", "B2"}}, "0!B2"},
        {{{"set", " $b$2 "}}, "0!B2"},
        {{{"set", "'It''s'!B2"}}, "2!B2"},
        {{{"set", "it's!B2"}}, "2!B2"},
        {{{"set", "SHEET2!c7"}}, "1!C7"},
        {{{"set", "Sheet1!A1!B2"}}, "invalid parameters for `data.goalSeek`: no sheet named `Sheet1!A1`"},
        {{{"set", "Sheet22!B2"}}, "invalid parameters for `data.goalSeek`: no sheet named `Sheet22`"},
        {{{"set", "B2:B4"}}, "invalid parameters for `data.goalSeek`: `set` is not a cell: `B2:B4`"},
        {{{"set", "Sheet2!B"}}, "invalid parameters for `data.goalSeek`: `set` is not a cell: `Sheet2!B`"},
        {{{"set", "B0"}}, "invalid parameters for `data.goalSeek`: `set` is not a cell: `B0`"},
        {{{"set", 5}}, "invalid parameters for `data.goalSeek`: missing `set`"},
        {{{"other", "B2"}}, "invalid parameters for `data.goalSeek`: missing `set`"},
        {json::array({"B2"}), "invalid parameters for `data.goalSeek`: missing `set`"},
    };
    Session session = book();
    for (const Case& c : cases) {
        const auto got = whatif::cell_arg(session, c.params, "set", "data.goalSeek");
        const std::string text =
            got ? std::to_string(got->sheet) + "!" + got->cell.a1() : got.error().message();
        EXPECT_EQ(text, c.want) << c.params.dump();
    }
    Session none;
    // With no document there is nothing to look the sheet up in, so the error speaks of the
    // workbook and not of the range, which is well formed.
    const auto got = whatif::range_arg(none, {{"range", "A1:B2"}}, "range", "data.dataTable");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message(), "no workbook open");
}

TEST(WhatIfArgs, WholeColumnsAndRowsEndWithTheUsedRange) {
    struct Case {
        Cells cells;
        const char* text;
        const char* want;
    };
    // Whole columns and rows are cut to the used range. With A1 and D20 filled it is A1:D20, so
    // `C:C` gives C1:C20 and `B:$F` stops at column D. Where the used range does not reach, one
    // cell is left: `C:C` gives C1 when only columns A and B are used. `C1:C1048576` is a whole
    // column written out and is cut too, but `C5:C1048576` is an ordinary range and stays. Corners
    // given the wrong way round are put in order.
    const Case cases[] = {
        {{{"A1", "1"}, {"D20", "1"}}, "C:C", "0!C1:C20"},
        {{{"A1", "1"}, {"B20", "1"}}, "C:C", "0!C1"},
        {{}, "C:C", "0!C1"},
        {{{"A1", "1"}, {"D20", "1"}}, "B:$F", "0!B1:D20"},
        {{{"A1", "1"}, {"D20", "1"}}, "3:5", "0!A3:D5"},
        {{{"A1", "1"}, {"D2", "1"}}, "3:5", "0!A3"},
        {{{"Sheet2!A1", "1"}, {"Sheet2!E9", "1"}}, "Sheet2!B:B", "1!B1:B9"},
        {{{"A1", "1"}, {"D20", "1"}}, "C1:C1048576", "0!C1:C20"},
        {{{"A1", "1"}, {"D20", "1"}}, "C5:C1048576", "0!C5:C1048576"},
        {{}, "E9:B2", "0!B2:E9"},
        {{}, "Sheet2!A1:", "invalid parameters for `x`: not a range: `Sheet2!A1:`"},
        {{}, "Nope!A1", "invalid parameters for `x`: no sheet named `Nope`"},
    };
    for (const Case& c : cases) {
        Session session = book(c.cells);
        const auto got = whatif::parse_range(*session.docs[0].wb, c.text, "x");
        EXPECT_EQ(got ? where(got->sheet, got->range) : got.error().message(), c.want) << c.text;
    }
}

TEST(WhatIfArgs, CellListNamesEachCellOnceOnOneSheetWithinTheLimit) {
    struct Case {
        const char* text;
        const char* want;  // "sheet index: cells" or the message
    };
    // Cells keep the order of first mention, and a range is read row by row, so C1:D2 gives C1 D1
    // C2 D2. The limit counts distinct cells: A1:A20 twice and A5:A16 come to 52 mentions but 20
    // cells, which is within 32. Empty pieces between commas are skipped.
    const Case cases[] = {
        {"B2:B3, B3:B4", "0: B2 B3 B4"},
        {"C1:D2,A1", "0: C1 D1 C2 D2 A1"},
        {" , ", "0:"},
        {"", "0:"},
        {"Sheet2!B2, Sheet2!A1", "1: B2 A1"},
        {"B2,Sheet1!B3", "0: B2 B3"},
        {"B2,Sheet2!B3", "invalid parameters for `x`: all cells must be on one sheet"},
        {"A1:A33", "invalid parameters for `x`: too many cells (at most 32)"},
        {"A1:A20,B1:B20", "invalid parameters for `x`: too many cells (at most 32)"},
        {"A1:A20,A1:A20,A5:A16", "0: A1 A2 A3 A4 A5 A6 A7 A8 A9 A10 A11 A12 A13 A14 A15 A16 A17 A18 A19 A20"},
        {"A:A", "0: A1 A2"},
        {"B2,B2:", "invalid parameters for `x`: not a range: `B2:`"},
    };
    // A2 is what makes the used range end at row 2, so `A:A` yields two cells instead of exceeding
    // the limit.
    Session session = book({{"A2", "1"}});
    for (const Case& c : cases) {
        const auto got = whatif::cell_list(*session.docs[0].wb, c.text, "x", 32);
        std::string text;
        if (got) {
            text = std::to_string(got->sheet) + ":";
            for (const CellRef& cell : got->cells) text += " " + cell.a1();
        } else {
            text = got.error().message();
        }
        EXPECT_EQ(text, c.want) << c.text;
    }
}

TEST(WhatIfArgs, ValueJsonGivesErrorsAsLiteralsAndArraysAsTheirFirstElement) {
    // An array within an array: taking the first element has to repeat until a plain value is
    // reached, here `"in"`.
    const Value nested = Value::from(Array::row({Value::from(Array::column({Value::from("in"), Value()}))}));
    // JSON has no infinity or NaN, so these become null. The last case claims one row and one
    // column but holds no elements, and must give null instead of reading past the end.
    const std::pair<Value, const char*> cases[] = {
        {Value(), "null"},
        {Value::number(5), "5.0"},
        {Value::number(INF), "null"},
        {Value::number(-INF), "null"},
        {Value::number(NaN), "null"},
        {Value::from("text"), "\"text\""},
        {Value::boolean(false), "false"},
        {Value::error(CellError::Div0), "\"#DIV/0!\""},
        {Value::from(Array::row({Value::number(7), Value::number(8)})), "7.0"},
        {nested, "\"in\""},
        {Value::from(Array{1, 1, {}}), "null"},
    };
    for (const auto& [value, want] : cases) EXPECT_EQ(json_text(whatif::value_json(value)), want) << want;
}

// ---- Trials ----

std::string texts(const std::vector<Value>& values) {
    std::string out;
    for (const Value& v : values) out += (out.empty() ? "" : " ") + json_text(whatif::value_json(v));
    return out;
}

TEST(WhatIfTrial, EachRunStartsFromTheDocumentAndLeavesItAsItWas) {
    // The formulas form a chain from A1 over B1 to C1, and on to Sheet2, so one input shows
    // whether a run reaches dependents of dependents and other sheets.
    Session session = book({{"A1", "2"}, {"B1", "=A1*10"}, {"C1", "=B1+1"}, {"Sheet2!A1", "=Sheet1!B1&\"!\""}});
    const WorkbookHandle before = session.docs[0].wb;
    const std::size_t undo = session.docs[0].undo.size();
    whatif::Trial trial = whatif::Trial::make(session.docs[0]);
    // Positions are sheet, then row and column from 0: B1, C1 and Sheet2!A1. There is no sheet 7,
    // and that output must read as null without disturbing the others.
    const TrialOutput outputs[] = {{0, {0, 1}}, {0, {0, 2}}, {1, {0, 0}}, {7, {0, 0}}};
    const auto a1 = [](Value v) { return TrialInput{0, {0, 0}, std::move(v)}; };

    EXPECT_EQ(texts(trial.run({}, outputs)), "20.0 21.0 \"20!\" null");
    const TrialInput five[] = {a1(Value::number(5))};
    // 5 in A1 gives 5*10 = 50 in B1, 51 in C1 and `50!` on Sheet2.
    EXPECT_EQ(texts(trial.run(five, outputs)), "50.0 51.0 \"50!\" null");
    const TrialInput text[] = {a1(Value::from("x"))};
    EXPECT_EQ(texts(trial.run(text, outputs)), "\"#VALUE!\" \"#VALUE!\" \"#VALUE!\" null");
    // A cell named twice keeps its later value; an input past the last sheet takes no part.
    const TrialInput twice[] = {a1(Value::number(1)), {9, {0, 0}, Value::number(4)}, a1(Value::number(3))};
    EXPECT_EQ(texts(trial.run(twice, outputs)), "30.0 31.0 \"30!\" null");
    // Without inputs the document's own values return, 2*10 = 20, although the run before had 3 in
    // A1.
    EXPECT_EQ(texts(trial.run({}, outputs)), "20.0 21.0 \"20!\" null");

    // The same handle, and not merely an equal workbook, shows that the trials worked on something
    // other than the document.
    EXPECT_TRUE(session.docs[0].wb.ptr_eq(before));
    EXPECT_EQ(session.docs[0].undo.size(), undo);
    EXPECT_EQ(shown(session, {"A1", "B1", "C1"}), "2.0 =A1*10 =B1+1");
    EXPECT_EQ(json_text((*session.execute("cell.get", {{"cell", "C1"}}))["value"]), "21.0");
}

// A value written over a formula holds for that run only: the next run computes the formula again.
TEST(WhatIfTrial, AFormulaWrittenOverInOneRunIsAFormulaAgainInTheNext) {
    Session session = book({{"B3", "1"}, {"B2", "=B3*2"}, {"C1", "=B2+1"}});
    whatif::Trial trial = whatif::Trial::make(session.docs[0]);
    const TrialOutput outputs[] = {{0, {0, 2}}, {0, {1, 1}}};
    const TrialInput over_formula[] = {{0, {1, 1}, Value::number(9)}};
    // With 9 in B2 its formula is out of play: C1 is 9+1 = 10.
    EXPECT_EQ(texts(trial.run(over_formula, outputs)), "10.0 9.0");
    const TrialInput precedent[] = {{0, {2, 1}, Value::number(4)}};
    // 4 in B3 must give B2 = 8 and C1 = 9. Had the 9 stayed in B2, the outputs would be 10 and 9
    // again.
    EXPECT_EQ(texts(trial.run(precedent, outputs)), "9.0 8.0");
    EXPECT_EQ(texts(trial.run({}, outputs)), "3.0 2.0");
    // The formula's own value written over it still stands in for it.
    const TrialInput its_value[] = {{0, {1, 1}, Value::number(2)}, {0, {2, 1}, Value::number(4)}};
    // The second pass covers a run on the same cells as the one before, which must give the same
    // as the first.
    for (int run = 0; run < 2; ++run) EXPECT_EQ(texts(trial.run(its_value, outputs)), "3.0 2.0");
}

TEST(WhatIfTrial, AManualWorkbookStillComputesTheDependents) {
    Session session = book({{"A1", "2"}, {"B1", "=A1*10"}, {"C1", "=B1+1"}});
    manual(session);
    whatif::Trial trial = whatif::Trial::make(session.docs[0]);
    const TrialInput input[] = {{0, {0, 0}, Value::number(5)}};
    const TrialOutput output[] = {{0, {0, 2}}};
    // 5*10+1. Had the trial obeyed the manual mode, C1 would still read 21.
    EXPECT_EQ(texts(trial.run(input, output)), "51.0");
    EXPECT_EQ(session.docs[0].wb->calc.mode, orlith_model::workbook::CalcMode::Manual);
}

// Lookups over a long column keep an index across runs; a value one run wrote
// into that column must not be found by a later run that did not write it.
TEST(WhatIfTrial, ALookupIndexDoesNotKeepAnEarlierRunsValue) {
    Session session = book();
    {
        Workbook wb = *session.docs[0].wb;
        auto* sheet = wb.sheet_mut(0);
        // A1 holds 1, A2 holds 2 and so on, so searching for 7 finds position 7. The values go
        // straight into the model, as 5000 `cell.set` commands would be slow, and so they need the
        // explicit recalculation below.
        for (std::uint32_t r = 0; r < 5000; ++r) sheet->set_value(r, 0, Value::number(r + 1));
        session.docs[0].calc.recalc_all(wb);
        session.docs[0].wb = WorkbookHandle(std::move(wb));
    }
    for (const char* cell : {"B1", "B2", "B3", "B4"})
        ASSERT_TRUE(session.execute("cell.set", {{"cell", cell}, {"input", "=MATCH(7,A1:A5000,0)+C1"}}));
    whatif::Trial trial = whatif::Trial::make(session.docs[0]);
    const TrialOutput outputs[] = {{0, {0, 1}}, {0, {3, 1}}};
    // Row 6 is A7, the one cell that holds 7. With -1 there, the searches find nothing.
    const TrialInput into_column[] = {{0, {6, 0}, Value::number(-1)}};
    EXPECT_EQ(texts(trial.run(into_column, outputs)), "\"#N/A\" \"#N/A\"");
    const TrialInput elsewhere[] = {{0, {0, 2}, Value::number(1)}};
    // Only C1 is tried now, so A7 holds 7 again and the sum is 7+1 = 8. An index left from the run
    // before would give `#N/A`.
    EXPECT_EQ(texts(trial.run(elsewhere, outputs)), "8.0 8.0");
}

// An area read run after run is kept; a value a run computed in it must not be
// read by a later run on other cells, which does not compute that cell.
TEST(WhatIfTrial, AKeptAreaDoesNotKeepAnEarlierRunsValue) {
    Session session = book();
    {
        Workbook wb = *session.docs[0].wb;
        for (std::uint32_t r = 0; r < 100; ++r) wb.sheet_mut(0)->set_value(r, 0, Value::number(1));
        session.docs[0].wb = WorkbookHandle(std::move(wb));
    }
    // Puts a formula in the middle of the area, so trying E1 changes the area's content although
    // no cell of the area is itself an input.
    ASSERT_TRUE(session.execute("cell.set", {{"cell", "A50"}, {"input", "=E1"}}));
    for (const char* cell : {"B1", "B2"})
        ASSERT_TRUE(session.execute("cell.set", {{"cell", cell}, {"input", "=SUMPRODUCT(A1:A100,A1:A100)+F1"}}));
    whatif::Trial trial = whatif::Trial::make(session.docs[0]);
    const TrialOutput outputs[] = {{0, {0, 1}}, {0, {1, 1}}};
    const TrialInput into_area[] = {{0, {0, 4}, Value::number(10)}};
    // With 10 in E1, A50 becomes 10 and the sum of squares 99*1 + 100 = 199. Three runs give the
    // area the chance to be kept and read again.
    for (int run = 0; run < 3; ++run) EXPECT_EQ(texts(trial.run(into_area, outputs)), "199.0 199.0");
    const TrialInput elsewhere[] = {{0, {0, 5}, Value::number(1)}};
    // E1 is blank again, so A50 is 0 and the sum is 99, plus 1 from F1. A leftover 10 in A50 would
    // give 200.
    EXPECT_EQ(texts(trial.run(elsewhere, outputs)), "100.0 100.0");
}

// Tried cells that run down a column are put back as one range: a kept area
// that holds only the last of them must be dropped as well.
TEST(WhatIfTrial, AKeptAreaUnderTheEndOfATriedColumnEndsWithTheRun) {
    Session session = book();
    {
        Workbook wb = *session.docs[0].wb;
        for (std::uint32_t r = 0; r < 100; ++r) wb.sheet_mut(0)->set_value(r, 0, Value::number(1));
        session.docs[0].wb = WorkbookHandle(std::move(wb));
    }
    for (const char* cell : {"B1", "B2"})
        ASSERT_TRUE(session.execute("cell.set", {{"cell", cell}, {"input", "=SUMPRODUCT(A10:A100,A10:A100)+F1"}}));
    whatif::Trial trial = whatif::Trial::make(session.docs[0]);
    const TrialOutput outputs[] = {{0, {0, 1}}, {0, {1, 1}}};
    // The inputs are A8, A9 and A10, and the summed area begins at A10, so the tried block and the
    // area share just that cell.
    const TrialInput down_the_column[] = {
        {0, {7, 0}, Value::number(3)}, {0, {8, 0}, Value::number(3)}, {0, {9, 0}, Value::number(3)}};
    // The area has 91 cells: 90 ones and a 3, which is 90 + 9 = 99.
    for (int run = 0; run < 3; ++run) EXPECT_EQ(texts(trial.run(down_the_column, outputs)), "99.0 99.0");
    const TrialInput elsewhere[] = {{0, {0, 5}, Value::number(1)}};
    // All 91 cells are 1 again, plus 1 from F1. A 3 left over in A10 would give 100.
    EXPECT_EQ(texts(trial.run(elsewhere, outputs)), "92.0 92.0");
}

// An index one run builds over the values a spill laid out holds that run's
// results; the next run, which does not recompute the spill, must not answer from it.
TEST(WhatIfTrial, ALookupIndexOverARunsSpilledValuesEndsWithTheRun) {
    // The list spills down from A1, and the lookups begin at A2, so they read only cells that the
    // spill filled and that hold no formula of their own.
    Session session = book({{"A1", "=SEQUENCE(5000)+$C$1"}});
    for (const char* cell : {"B1", "B2", "B3", "B4"})
        ASSERT_TRUE(session.execute("cell.set", {{"cell", cell}, {"input", "=MATCH(7,A2:A5000,0)+D1"}}));
    whatif::Trial trial = whatif::Trial::make(session.docs[0]);
    const TrialOutput outputs[] = {{0, {0, 1}}, {0, {3, 1}}};
    const TrialInput shifting[] = {{0, {0, 2}, Value::number(1)}};
    // C1 = 1 raises the list by one: A2 holds 3 and A6 holds 7, the fifth cell of A2:A5000.
    EXPECT_EQ(texts(trial.run(shifting, outputs)), "5.0 5.0");
    const TrialInput beside[] = {{0, {0, 3}, Value::number(1)}};
    // With C1 blank again, 7 is in A7, position 6, plus 1 from D1. An answer from the earlier
    // index would be 5+1 = 6.
    EXPECT_EQ(texts(trial.run(beside, outputs)), "7.0 7.0");
}

// Runs on the same cells recompute only what the first of them found those
// cells affect. However a formula reaches them (names, INDIRECT and OFFSET,
// other sheets, a spill), every run must give what a full recalculation of the
// document holding the same values gives.
TEST(WhatIfTrial, RepeatedRunsOnTheSameCellsMatchAFullRecalculation) {
    struct Case {
        const char* name;
        Cells cells;
    };
    // Sheet1!A1:D1 are tried (D1 is blank in the document); Sheet1!E1:H1,
    // Sheet2!A1 and It's!A1 are read.
    const Case cases[] = {
        {"chain across sheets",
         {{"E1", "=A1+B1*C1"}, {"Sheet2!A1", "=Sheet1!E1*2"}, {"It's!A1", "=Sheet2!A1-Sheet1!A1"}}},
        {"names", {{"E1", "=Rate*10+SUM(Vars)"}, {"F1", "=E1/2"}, {"It's!A1", "=Rate"}}},
        {"indirect and offset",
         {{"E1", "=INDIRECT(\"C\"&1)+1"}, {"F1", "=SUM(OFFSET(A1,0,0,1,3))"}, {"G1", "=INDIRECT(\"Sheet2!B2\")*F1"},
          {"Sheet2!B2", "=Sheet1!B1^2"}, {"Sheet2!A1", "=E1+G1"}}},
        {"sumproduct over another sheet",
         {{"Sheet2!A2", "4"}, {"Sheet2!B2", "-1"}, {"Sheet2!C2", "0.5"},
          {"E1", "=SUMPRODUCT(A1:C1,Sheet2!A2:C2)"}, {"F1", "=IF(A1>2,E1,-E1)"}, {"It's!A1", "=MAX(E1:F1)"}}},
        {"a spill", {{"E1", "=SEQUENCE(1,3,A1,B1)"}, {"H1", "=SUM(E1#)+C1"}, {"Sheet2!A1", "=G1"}}},
        {"a tried cell blank in the document", {{"E1", "=ISBLANK(D1)"}, {"F1", "=D1*3"}}},
        // Areas this long are kept from run to run while their cells hold still.
        {"long areas holding a recomputed formula, a tried cell or neither",
         {{"Sheet2!A1", "=Sheet1!A1*2"}, {"Sheet2!A70", "2"}, {"Sheet2!B1", "3"}, {"Sheet2!B70", "5"}, {"A70", "1"},
          {"E1", "=SUMPRODUCT(Sheet2!A1:A80,Sheet2!B1:B80)"}, {"F1", "=SUMPRODUCT(A1:A80,Sheet2!B1:B80)"},
          {"G1", "=SUMPRODUCT(Sheet2!B1:B80,Sheet2!B1:B80)+B1"}, {"It's!A1", "=SUM(E1:G1)"}}},
    };
    const TrialOutput outputs[] = {{0, {0, 4}}, {0, {0, 5}}, {0, {0, 6}}, {0, {0, 7}}, {1, {0, 0}}, {2, {0, 0}}};
    // The same point twice, then points one coordinate apart, as unit steps are.
    const std::vector<std::vector<double>> points = {{1, 2, 3, 1}, {4, -1, 0.5, 2}, {4, -1, 0.5, 2}, {0, 0, 0, 0},
                                                     {0, 0, 1, 0},  {0, 1, 0, 0},    {3, 1, 2, -5}};
    for (const Case& c : cases) {
        Session session = book({{"A1", "1"}, {"B1", "2"}, {"C1", "3"}});
        // The names must exist before the case's cells are entered, since some of the formulas
        // refer to `Rate` and `Vars`.
        ASSERT_TRUE(session.execute("formulas.defineName", {{"name", "Rate"}, {"refersTo", "=Sheet1!$B$1"}}));
        ASSERT_TRUE(session.execute("formulas.defineName", {{"name", "Vars"}, {"refersTo", "=Sheet1!$A$1:$C$1"}}));
        for (const auto& [at, input] : c.cells) enter(session, at, input);
        // One trial serves all the points of a case. A new one for each point would start afresh
        // every time and test nothing about repeated runs.
        whatif::Trial trial = whatif::Trial::make(session.docs[0]);
        for (const std::vector<double>& point : points) {
            std::vector<TrialInput> inputs;
            for (std::uint32_t col = 0; col < point.size(); ++col)
                inputs.push_back({0, {0, col}, Value::number(point[col])});
            // The reference result: a copy of the document takes the same values as plain cells
            // and is computed in full by a new `Calc`, which has nothing kept from earlier runs.
            Workbook full = *session.docs[0].wb;
            for (const TrialInput& input : inputs)
                full.sheet_mut(input.sheet)->set_value(input.cell.row, input.cell.col, input.value);
            orlith_calc::recalc::Calc().recalc_all(full);
            std::vector<Value> want;
            for (const TrialOutput& output : outputs)
                want.push_back(full.sheet(output.sheet)->value(output.cell.row, output.cell.col));
            // Comparing texts covers errors and booleans as well as numbers, and the message names
            // the case and the first coordinate of the point.
            EXPECT_EQ(texts(trial.run(inputs, outputs)), texts(want)) << c.name << " at " << point[0];
        }
    }
}

// ---- Goal seek ----

struct Probe {
    std::vector<double> xs;
    std::function<double(double)> f;
    double operator()(double x) {
        xs.push_back(x);
        return f(x);
    }
};

TEST(WhatIfSeek, StepsAndStopsAsTheSearchPrescribes) {
    const auto linear = [](double x) { return 2 * x - 10; };
    const auto flat = [](double) { return 3.0; };
    const auto never = [](double) { return NaN; };
    const auto step = [](double x) { return x < 1.5 ? -1.0 : 1.0; };
    const auto near_zero = [](double x) { return x - 0.0005; };
    struct Case {
        const char* name;
        std::function<double(double)> f;
        std::uint32_t limit;
        double x0;
        double tolerance;
        std::optional<std::uint32_t> iterations;  // none: fewer than the limit
        bool converged;
        double x;
        std::vector<double> first;  // the first points tried
    };
    // The second point lies 1 percent of the start away, or 0.01 from a start of 0: 3 leads to
    // 3.03. A residual that is not finite halves the way back, to 3.015, while an unchanged one
    // doubles the step: 0.01, 0.03, 0.07. In the linear case the third point is 2.01, short of the
    // root at 5. A limit of 0 works as 1 and a million as 10,000, an infinite start as 0, and a
    // tolerance of 0 or below still accepts a residual of 0.0005.
    const Case cases[] = {
        {"linear", linear, 100, 0, 0.001, 3, true, 5, {0, 0.01, 2.01}},
        {"met at once", near_zero, 100, 0, 0.001, 0, true, 0, {0}},
        {"zero tolerance", near_zero, 100, 0, 0, 0, true, 0, {0}},
        {"negative tolerance", near_zero, 100, 0, -1, 0, true, 0, {0}},
        {"no limit", linear, 0, 0, 0.001, 1, false, 0.01, {0, 0.01}},
        {"limit one", linear, 1, 0, 0.001, 1, false, 0.01, {0, 0.01}},
        {"not finite", never, 100, 3, 0.001, 100, false, 3, {3, 3.03, 3.015}},
        {"not moved", flat, 100, 0, 0.001, 100, false, 0, {0, 0.01, 0.03, 0.07}},
        {"infinite start", linear, 100, INF, 0.001, 3, true, 5, {0, 0.01}},
        {"capped", never, 1'000'000, 0, 0.001, 10'000, false, 0, {0, 0.01}},
        // Every residual is as far from zero: the first point stays the best.
        {"bracket closes", step, 100, 1, 0.001, std::nullopt, false, 1, {1, 1.01}},
    };
    for (const Case& c : cases) {
        Probe probe{{}, c.f};
        // Passed by reference on purpose: with a copy the points would be noted in the copy, and
        // `probe.xs` would stay empty.
        const whatif::SeekResult got = whatif::seek(std::ref(probe), c.limit, c.x0, c.tolerance);
        if (c.iterations) {
            EXPECT_EQ(got.iterations, *c.iterations) << c.name;
        } else {
            EXPECT_LT(got.iterations, c.limit) << c.name;
        }
        // The start is evaluated but not counted as an iteration, hence the one extra point.
        EXPECT_EQ(probe.xs.size(), got.iterations + std::size_t{1}) << c.name;
        EXPECT_EQ(got.converged, c.converged) << c.name;
        EXPECT_NEAR(got.x, c.x, 1e-9) << c.name;
        // Ends the test when too few points were tried, since the loop below indexes up to the
        // length of `first`.
        ASSERT_GE(probe.xs.size(), c.first.size()) << c.name;
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_NEAR(probe.xs[i], c.first[i], 1e-12) << c.name;
    }
}

TEST(WhatIfSeek, FindsARootInsideABracket) {
    // The function is -1 at the start and rises through zero at the cube root of 2. Its slope
    // there is about 4.8, so a residual within 1e-12 puts x within about 2.1e-13 of the root,
    // inside the bound checked below.
    const whatif::SeekResult got = whatif::seek([](double x) { return x * x * x - 2; }, 100, 1, 1e-12);
    EXPECT_TRUE(got.converged);
    EXPECT_NEAR(got.x, std::cbrt(2.0), 1e-12);
}

// A number within 1e-9 of a multiple of 1e-9 as that multiple.
json near_whole(const json& value) {
    return value.is_number_float() ? json(std::round(value.get<double>() * 1e9) / 1e9) : value;
}

// The target is passed as text, which lets cases use forms such as `" 1 "` or `"1e999"`; a numeric
// target needs the parameters written out.
json goal(const char* to, const char* set = "B5", const char* changing = "B2") {
    return {{"set", set}, {"changing", changing}, {"to", to}};
}

TEST(GoalSeek, WritesTheValueFoundAndReportsIt) {
    struct Case {
        Cells extra;
        json params;
        const char* want;  // the result as JSON text
        const char* b2;    // B2 afterwards
    };
    // A blank B2, or one holding text, starts the search at 0, where 2*0+1 already meets a target
    // of 1; the 0 is still written to the cell. When the set cell stays an error or does not
    // depend on B2, the search uses up its 100 iterations and B2 keeps its starting 3. The target
    // text may have spaces around it.
    const Case cases[] = {
        {{}, {{"set", "B5"}, {"changing", "B2"}, {"to", 1}},
         R"({"converged":true,"iterations":0,"result":1.0,"value":0.0})", "0.0"},
        {{{"B2", "abc"}}, {{"set", "B5"}, {"changing", "B2"}, {"to", 1}},
         R"({"converged":true,"iterations":0,"result":1.0,"value":0.0})", "0.0"},
        {{{"B2", "3"}, {"B6", "=1/0+B2"}}, goal("11", "B6"),
         R"({"converged":false,"iterations":100,"result":"#DIV/0!","value":3.0})", "3.0"},
        {{{"B2", "3"}, {"B6", "=A1+1"}}, goal("11", "B6"),
         R"({"converged":false,"iterations":100,"result":1.0,"value":3.0})", "3.0"},
        {{{"B2", "3"}, {"B6", "=A1+1"}}, goal(" 1 ", "B6"),
         R"({"converged":true,"iterations":0,"result":1.0,"value":3.0})", "3.0"},
        {{{"Sheet2!C3", "=Sheet1!B2*4"}}, goal("8", "Sheet2!C3"),
         R"({"converged":true,"iterations":2,"result":8.0,"value":2.0})", "2.0"},
    };
    for (const Case& c : cases) {
        Session session = book({{"B5", "=2*B2+1"}});
        for (const auto& [at, input] : c.extra) enter(session, at, input);
        const auto result = session.execute("data.goalSeek", c.params);
        ASSERT_TRUE(result) << result.error().message();
        json rounded = *result;
        // Rounds only these two keys; `iterations` and `converged` are compared exactly.
        for (const char* key : {"result", "value"}) rounded[key] = near_whole(rounded[key]);
        EXPECT_EQ(json_text(rounded), c.want) << c.params.dump();
        EXPECT_EQ(json_text(near_whole((*session.execute("cell.get", {{"cell", "B2"}}))["value"])), c.b2)
            << c.params.dump();
    }
}

// Under manual calculation the search still sees the set cell follow; the
// document itself, and so "result", stays as manual calculation leaves it.
TEST(GoalSeek, TheLinearCaseConvergesInThreeStepsAlsoUnderManualCalculation) {
    for (const bool by_hand : {false, true}) {
        Session session = book({{"B5", "=2*B2+1"}});
        // Comes after the entry, so B5 has been computed once with B2 blank and holds 1. Manual
        // calculation then leaves that 1 in the document, and it is the `result` expected below.
        if (by_hand) manual(session);
        const auto result = session.execute("data.goalSeek", goal("11"));
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ((*result)["iterations"], 3) << by_hand;
        EXPECT_EQ((*result)["converged"], true) << by_hand;
        EXPECT_NEAR((*result)["value"].get<double>(), 5, 1e-9) << by_hand;
        EXPECT_NEAR((*result)["result"].get<double>(), by_hand ? 1 : 11, 1e-9) << by_hand;
    }
}

TEST(GoalSeek, ReadsTheTargetAsTypedAndTheSettingsOfTheWorkbook) {
    struct Case {
        json to;
        std::function<void(CalcSettings&)> settings;
        const char* want;  // "iterations value", value rounded to 6 places
    };
    const auto keep = [](CalcSettings&) {};
    // `50%` is 0.5, so 2x+1 = 0.5 gives -0.25, and the comma in `1,000` separates thousands. Zero
    // iterations still allow one step, to 0.01. A maximum change of 0 or -1 still finds 5. With
    // 100 the start is good enough, since 1 is only 10 away from 11.
    const Case cases[] = {
        {"50%", keep, "2 -0.25"},
        {"1,000", keep, "4 499.5"},
        {11, [](CalcSettings& c) { c.max_iterations = 0; }, "1 0.01"},
        {11, [](CalcSettings& c) { c.max_change = 0; }, "3 5.0"},
        {11, [](CalcSettings& c) { c.max_change = -1; }, "3 5.0"},
        {11, [](CalcSettings& c) { c.max_change = 100; }, "0 0.0"},
    };
    for (const Case& c : cases) {
        Session session = book({{"B5", "=2*B2+1"}});
        change_calc(session, c.settings);
        const auto result = session.execute("data.goalSeek", {{"set", "B5"}, {"changing", "B2"}, {"to", c.to}});
        ASSERT_TRUE(result) << result.error().message();
        const double value = std::round((*result)["value"].get<double>() * 1e6) / 1e6;
        json shown_value = value;
        EXPECT_EQ(std::to_string((*result)["iterations"].get<int>()) + " " + shown_value.dump(), c.want)
            << c.to.dump();
    }
}

TEST(GoalSeek, RefusesWhatItCannotSearchLeavingTheDocumentAsItWas) {
    struct Case {
        json params;
        const char* want;
    };
    // The order of the checks shows in the replies: a bad target together with an unknown sheet
    // reports the sheet, so `set` is resolved before `to` is read. `1e999` is too large for a
    // double and is refused like text. The set cell needs a formula, so both a constant and a
    // blank cell are turned down, while the changing cell must not have one.
    const Case cases[] = {
        {goal("abc"), "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {goal("1e999"), "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {goal(""), "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {{{"set", "B5"}, {"changing", "B2"}}, "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {{{"set", "B5"}, {"changing", "B2"}, {"to", nullptr}},
         "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {{{"changing", "B2"}, {"to", 1}}, "invalid parameters for `data.goalSeek`: missing `set`"},
        {goal("1", "B5", "B2:B3"), "invalid parameters for `data.goalSeek`: `changing` is not a cell: `B2:B3`"},
        {goal("abc", "Other!B5"), "invalid parameters for `data.goalSeek`: no sheet named `Other`"},
        {goal("1", "B7"), "Cell must contain a formula."},
        {goal("1", "B2", "B7"), "Cell must contain a formula."},
        {goal("1", "B5", "B6"), "Cell must contain a value."},
    };
    for (const Case& c : cases) {
        Session session = book({{"B5", "=2*B2+1"}, {"B6", "=B2"}, {"B7", "4"}});
        EXPECT_EQ(refusal(session, "data.goalSeek", c.params), c.want) << c.params.dump();
    }
}

TEST(GoalSeek, UndoPutsBackTheChangingCell) {
    Session session = book({{"B5", "=2*B2+1"}, {"B2", "abc"}});
    ASSERT_TRUE(session.execute("data.goalSeek", goal("11")));
    // The history shows the label without the ellipsis that the menu entry has.
    EXPECT_EQ(session.docs[0].undo.back().label, "Goal Seek");
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(shown(session, {"B2", "B5"}), "\"abc\" =2*B2+1");
    // Undo also recomputes what depends on B2: twice `abc` is an error again. `cell.get` reports
    // it as an object, whereas goal seek gives error results as plain text.
    EXPECT_EQ(json_text((*session.execute("cell.get", {{"cell", "B5"}}))["value"]), R"({"error":"#VALUE!"})");
}

// ---- Data tables ----

json table(const char* range, const char* row_input, const char* column_input) {
    json params{{"range", range}};
    if (row_input) params["rowInput"] = row_input;
    if (column_input) params["columnInput"] = column_input;
    return params;
}

TEST(DataTable, FillsTheBodyWithStaticResults) {
    struct Case {
        Cells cells;
        json params;
        const char* want;
        std::initializer_list<std::string_view> body;
        const char* values;  // the body's values afterwards
    };
    // With `columnInput` the values down the left edge go into the input cell one by one: 1, 2 and
    // 3 in B2 make `=B2*10` give 10, 20 and 30. In the table with two inputs, 1 from the top row
    // and 3 from the left column give 1*10+3 = 13. If both name the same cell, the column's value
    // wins. An input without a sheet name is on the active sheet, even when the table is on
    // Sheet2. Formulas in the body are overwritten.
    const Case cases[] = {
        {{{"B2", "1"}, {"E1", "=B2*10"}, {"D2", "1"}, {"D3", "2"}, {"D4", "3"}}, table("D1:E4", nullptr, "B2"),
         R"({"cells":3,"mode":"column","range":"E2:E4","static":true})", {"E2", "E3", "E4"}, "10.0 20.0 30.0"},
        {{{"E1", "1"}, {"F1", "2"}, {"G1", "3"}, {"D2", "=B2*10"}, {"D3", "=B2+1"}}, table("D1:G3", "B2", nullptr),
         R"({"cells":6,"mode":"row","range":"E2:G3","static":true})", {"E2", "F2", "G2", "E3", "F3", "G3"},
         "10.0 20.0 30.0 2.0 3.0 4.0"},
        {{{"A1", "=E1*10+E2"}, {"B1", "1"}, {"C1", "2"}, {"A2", "3"}, {"A3", "4"}}, table("A1:C3", "E1", "E2"),
         R"({"cells":4,"mode":"twoVariable","range":"B2:C3","static":true})", {"B2", "C2", "B3", "C3"},
         "13.0 23.0 14.0 24.0"},
        {{{"A1", "=E1"}, {"B1", "1"}, {"C1", "2"}, {"A2", "3"}, {"A3", "4"}}, table("A1:C3", "E1", "E1"),
         R"({"cells":4,"mode":"twoVariable","range":"B2:C3","static":true})", {"B2", "C2", "B3", "C3"},
         "3.0 3.0 4.0 4.0"},
        // Any kind of input value, and a constant in the formula role, pass through.
        {{{"E1", "=IF(ISTEXT(B2),\"t\",B2)"}, {"F1", "7"}, {"D2", "x"}, {"D3", "TRUE"}, {"D4", "#N/A"}},
         table("D1:F5", "", "B2"), R"({"cells":8,"mode":"column","range":"E2:F5","static":true})",
         {"E2", "E3", "E4", "E5", "F2"}, R"("t" true {"error":"#N/A"} 0.0 7.0)"},
        {{{"E1", "=Sheet2!B1*2"}, {"D2", "5"}}, table("D1:E2", nullptr, "Sheet2!B1"),
         R"({"cells":1,"mode":"column","range":"E2","static":true})", {"E2"}, "10.0"},
        {{{"Sheet2!A2", "=Sheet1!B1+1"}, {"Sheet2!B1", "1"}},
         table("Sheet2!A1:B2", "B1", nullptr), R"({"cells":1,"mode":"row","range":"B2","static":true})",
         {"Sheet2!B2"}, "2.0"},
        {{{"E1", "=B2*10"}, {"D2", "1"}, {"E2", "=1+1"}}, table("D1:E2", nullptr, "B2"),
         R"({"cells":1,"mode":"column","range":"E2","static":true})", {"E2"}, "10.0"},
    };
    for (const Case& c : cases) {
        Session session = book(c.cells);
        // The command has to run before the body is read on the next line.
        EXPECT_EQ(outcome(session, "data.dataTable", c.params), c.want) << c.params.dump();
        EXPECT_EQ(shown(session, c.body), c.values) << c.params.dump();
    }
}

TEST(DataTable, ComputesUnderManualCalculationAndUndoesAsOneStep) {
    // The body starts with a formula and a text, so the undo below has to bring back two different
    // kinds of content.
    Session session = book({{"E1", "=B2*10"}, {"D2", "1"}, {"D3", "2"}, {"E2", "=B2"}, {"E3", "old"}});
    manual(session);
    ASSERT_EQ(outcome(session, "data.dataTable", table("D1:E3", nullptr, "B2")),
              R"({"cells":2,"mode":"column","range":"E2:E3","static":true})");
    // Plain values and no formulas: `shown` would print a formula if a cell had one.
    EXPECT_EQ(shown(session, {"E2", "E3"}), "10.0 20.0");
    EXPECT_EQ(session.docs[0].undo.back().label, "Data Table");
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    // A single undo restores both cells, so the whole body was written as one step.
    EXPECT_EQ(shown(session, {"E2", "E3"}), "=B2 \"old\"");
}

TEST(DataTable, RefusesBadTablesAndInputsLeavingTheDocumentAsItWas) {
    struct Case {
        json params;
        const char* want;
    };
    // The limit of 100,000 counts the body without its edges: A1:LF318 is 318 by 318, leaving
    // 317*317 = 100,489. An input cell may not lie within the table, including its corner and
    // edges; that holds for either input, with or without the sheet name.
    const Case cases[] = {
        {{{"columnInput", "B2"}}, "invalid parameters for `data.dataTable`: missing `range`"},
        {table("D1:", nullptr, "B2"), "invalid parameters for `data.dataTable`: not a range: `D1:`"},
        {table("D1:E4", "", nullptr),
         "invalid parameters for `data.dataTable`: give `rowInput`, `columnInput` or both"},
        {{{"range", "D1:E4"}, {"rowInput", 5}, {"columnInput", nullptr}},
         "invalid parameters for `data.dataTable`: give `rowInput`, `columnInput` or both"},
        {table("D1:E4", nullptr, "B2:B3"),
         "invalid parameters for `data.dataTable`: `columnInput` is not a cell: `B2:B3`"},
        {table("D1:E4", "Nope!B1", nullptr), "invalid parameters for `data.dataTable`: no sheet named `Nope`"},
        {table("D1:G1", "B1", nullptr),
         "invalid parameters for `data.dataTable`: the table needs at least two rows and two columns"},
        {table("D1:D9", "B1", nullptr),
         "invalid parameters for `data.dataTable`: the table needs at least two rows and two columns"},
        {table("A1:LF318", "XX1", "XX2"),
         "invalid parameters for `data.dataTable`: the table body is too large (100000 cells max)"},
        {table("A1:ALL1000", "B1", nullptr),
         "invalid parameters for `data.dataTable`: the table body is too large (100000 cells max)"},
        {table("D1:G3", "E1", nullptr), "Input cell reference is not valid."},
        {table("D1:G3", nullptr, "Sheet1!G3"), "Input cell reference is not valid."},
        {table("D1:G3", "B1", "D1"), "Input cell reference is not valid."},
    };
    for (const Case& c : cases) {
        Session session = book({{"D2", "1"}, {"E1", "=B1"}});
        // `refusal` also checks that the workbook handle and the length of the undo history are
        // the same as before the command.
        EXPECT_EQ(refusal(session, "data.dataTable", c.params), c.want) << c.params.dump();
    }
}

TEST(DataTable, TakesTheLargestBodyAndAnInputAtTheTablesAddressOnAnotherSheet) {
    // D1:LH317 is 317 by 317, so the body has 316*316 = 99,856 cells, the largest square body
    // within the limit. Sheet2!E1 has an address that lies inside the table, but on another sheet,
    // so it is accepted as input.
    Session session = book({{"E1", "=Sheet2!E1"}});
    EXPECT_EQ(outcome(session, "data.dataTable", table("D1:LH317", "Sheet2!E1", nullptr)),
              R"({"cells":99856,"mode":"row","range":"E2:LH317","static":true})");
}

}  // namespace
