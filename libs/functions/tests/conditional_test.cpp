/*
 * Checks conditional sums, averages, counts and extremes by calling them by name and comparing the
 * printed result with expected text. Arguments come in two forms that the functions tell apart:
 * from_cells for values held in a range, written for values given directly. column builds the
 * first form and crit the second, so the wrapper in a case is part of what it tests. The cases
 * share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_functions/math/conditional.h"
#include "rows.h"

using namespace test;

namespace {

// A column of cells, as a range arrives.
Arg column(std::vector<Value> values) {
    // The size is taken before the move. Inside the call below, the order of argument evaluation
    // is unspecified, so size() could see a vector that has already been emptied.
    const std::size_t n = values.size();
    return from_cells(arr(n, 1, std::move(values)));
}

// A criterion given directly in the call. Cases about a criterion held in a cell use from_cells
// instead, because a blank cell there has its own meaning.
Arg crit(std::string_view text) { return written(txt(text)); }

const Value NA = err(CellError::NA);

}  // namespace

// Matching is by position: a matching row adds the value cell at the same offset. A value range
// that is too short adds nothing for the missing rows, and surplus value cells are not read, so
// the #N/A in row 3 does no harm. A blank third argument given directly counts as left out and the
// criteria range itself is summed, 1+2+3 = 6, while a blank cell is a real value range and gives
// 0. Text such as "5" is not summed. An average with no numbers to divide by is #DIV/0!.
TEST(Conditional, SumifAndAverageif) {
    // ">0" matches rows 1 and 3 and "<0" just row 2, so an #N/A in row 2 of the values is skipped
    // by the first (10+30 = 40) and hit by the second.
    const Arg a = column({number(1), number(-1), number(3)});
    expect_outcomes({
        // The value range is not reshaped: row 3 has no cell in B1:B2.
        {call_named("SUMIF", {column({number(1), number(2), number(3)}), crit(">0"), column({number(10), number(20)})}),
         "30"},
        {call_named("SUMIF", {column({number(1), number(2)}), crit(">0"), column({number(10), number(20), NA})}), "30"},
        {call_named("SUMIF", {column({number(1), number(2), number(3)}), crit(">0"), written(blank())}), "6"},
        {call_named("SUMIF", {column({number(1), number(2), number(3)}), crit(">0"), from_cells(blank())}), "0"},
        {call_named("SUMIF", {a, crit(">0")}), "4"},
        // An error counts only where its criteria cell matches.
        {call_named("SUMIF", {a, crit(">0"), column({number(10), NA, number(30)})}), "40"},
        {call_named("SUMIF", {a, crit("<0"), column({number(10), NA, number(30)})}), "#N/A"},
        {call_named("SUMIF", {column({txt("x"), txt("x")}), crit("x"), column({txt("5"), number(2)})}), "2"},
        {call_named("SUMIF", {column({txt("x"), txt("y")}), crit("z"), column({number(1), number(2)})}), "0"},
        {call_named("SUMIF", {column({number(0), blank(), number(2)}), from_cells(blank()),
                              column({number(1), number(10), number(100)})}),
         "1"},  // a blank criterion cell matches zeros

        {call_named("AVERAGEIF", {a, crit(">0"), column({number(10), NA, number(30)})}), "20"},
        {call_named("AVERAGEIF", {a, crit(">5")}), "#DIV/0!"},
        {call_named("AVERAGEIF", {column({txt("x")}), crit("x")}), "#DIV/0!"},
    });
}

// Pairs of range and criterion are joined by AND. A criteria range must have the same shape, not
// just the same cell count: 1x3 against 3x1 is #VALUE!, and so is a range with no criterion after
// it. An array criterion gives one result per element. MAXIFS over -3 and -1 must give -1, which
// fails if the search starts from 0, although 0 is the answer when nothing matches.
TEST(Conditional, TheIfsFamily) {
    // Read the three columns as rows (x,p,1), (y,p,2), (x,q,4). "x" picks 1 and 4, for a sum of 5
    // and an average of 2.5; adding "p" leaves row 1, and adding "<>p" leaves row 3.
    const Arg a = column({txt("x"), txt("y"), txt("x")});
    const Arg b = column({txt("p"), txt("p"), txt("q")});
    const Arg c = column({number(1), number(2), number(4)});
    expect_outcomes({
        {call_named("SUMIFS", {c, a, crit("x")}), "5"},
        {call_named("SUMIFS", {c, a, crit("x"), b, crit("p")}), "1"},
        {call_named("SUMIFS", {c, a, crit("z")}), "0"},
        {call_named("SUMIFS", {c, a, crit("x"), from_cells(arr(1, 2, {txt("y"), txt("y")})), crit("y")}),
         "#VALUE!"},
        {call_named("SUMIFS", {c, a, crit("x"), b}), "#VALUE!"},
        {call_named("SUMIFS", {column({NA, number(2), number(4)}), a, crit("y")}), "2"},
        {call_named("SUMIFS", {column({NA, number(2), number(4)}), a, crit("x")}), "#N/A"},
        {call_named("SUMIFS", {c, a, written(arr(1, 2, {txt("x"), txt("y")}))}), "{5,2}"},

        {call_named("AVERAGEIFS", {c, a, crit("x")}), "2.5"},
        {call_named("AVERAGEIFS", {c, a, crit("z")}), "#DIV/0!"},
        {call_named("MAXIFS", {c, a, crit("x")}), "4"},
        {call_named("MINIFS", {c, a, crit("x"), b, crit("<>p")}), "4"},
        {call_named("MAXIFS", {column({number(-3), number(-1)}), column({txt("x"), txt("x")}), crit("x")}), "-1"},
        {call_named("MAXIFS", {c, a, crit("z")}), "0"},
        {call_named("MINIFS", {c, a, crit("z")}), "0"},

        {call_named("COUNTIFS", {a, crit("x"), b, crit("p")}), "1"},
        {call_named("COUNTIFS", {a, crit("x"), b}), "#VALUE!"},
        {call_named("COUNTIFS", {a, crit("x"), from_cells(arr(1, 3, {txt("p"), txt("p"), txt("q")})), crit("p")}),
         "#VALUE!"},
        {call_named("COUNTIFS", {column({blank(), number(0), txt("")}), crit("")}), "2"},
    });
}

// The criterion "#N/A" finds the error value but not the text spelled the same way. "?" needs a
// text of one character, so a, b and A count while the number 1 does not. A blank criterion cell
// acts as 0 and finds the number 0 and the text "0", but neither the blank nor the empty text.
TEST(Conditional, Countif) {
    const Arg letters = from_cells(arr(5, 1, {txt("a"), txt("b"), txt("A"), blank(), number(1)}));
    expect_outcomes({
        {call_named("COUNTIF", {column({number(1), NA, txt("#N/A")}), crit("#N/A")}), "1"},
        {call_named("COUNTIF", {letters, written(arr(1, 2, {txt("a"), txt("b")}))}), "{2,1}"},
        {call_named("COUNTIF", {letters, crit("<>a")}), "3"},
        {call_named("COUNTIF", {letters, crit("?")}), "3"},
        {call_named("COUNTIF", {column({number(0), blank(), txt("0"), txt("")}), from_cells(blank())}), "2"},
        {call_named("COUNTIF", {written(number(3)), crit(">2")}), "1"},
    });
}

TEST(Conditional, CriteriaOver255Units) {
    const std::string kept(255, 'a');
    const Arg cell = from_cells(arr(1, 1, {txt(kept)}));
    // 255 + 45 = 300 units. Its first 255 equal the text in the cell, so a cut criterion matches
    // and one that is refused cannot be mistaken for a match.
    const Arg long_criterion = crit(kept + std::string(45, 'b'));
    expect_outcomes({
        {call_named("COUNTIF", {cell, long_criterion}), "#VALUE!"},
        {call_named("SUMIF", {cell, long_criterion}), "#VALUE!"},
        {call_named("SUMIFS", {column({number(1)}), cell, long_criterion}), "#VALUE!"},
        {call_named("COUNTIFS", {cell, long_criterion}), "#VALUE!"},
        // With two pairs each criterion is cut to its first 255 units.
        {call_named("COUNTIFS", {cell, long_criterion, cell, crit(kept)}), "1"},
        {call_named("SUMIFS", {column({number(7)}), cell, long_criterion, cell, long_criterion}), "7"},
    });
}

// An array read from a hand-edited document may claim more cells than it holds;
// the cells past its data are blanks and are never walked one by one.
TEST(Conditional, MalformedRangesReadAsBlanksPastTheirData) {
    // One million rows are claimed and three are held. "" therefore counts 1,000,000 - 3 = 999,997
    // blanks, and "<>2" with "<>3" drops two rows and leaves 999,998.
    const Arg claimed = from_cells(Value::from(Array{1'000'000, 1, {number(1), number(2), number(3)}}));
    // Claims exactly what it holds. As the value range it offers just text, so the sum is 0; as
    // the criteria range "x" picks rows 1 and 3 of the other, 1+3 = 4.
    const Arg real = from_cells(Value::from(Array{3, 1, {txt("x"), txt("y"), txt("x")}}));
    expect_outcomes({
        {call_named("COUNTIF", {claimed, crit("")}), "999997"},
        {call_named("COUNTIF", {claimed, crit(">1")}), "2"},
        {call_named("COUNTIFS", {claimed, crit("<>2"), claimed, crit("<>3")}), "999998"},
        {call_named("SUMIFS", {claimed, claimed, crit("<>2")}), "4"},
        {call_named("SUMIF", {claimed, crit(">0"), real}), "0"},
        {call_named("SUMIF", {real, crit("x"), claimed}), "4"},
    });
}
