/*
 * Runs the pivot engine on small in-memory workbooks and compares the whole report it returns with
 * tables written out by hand. A Book puts rows of values on the first sheet, collects the pivot
 * definition through chained calls, and passes both to pivot::compute, giving back either the
 * Output or the error text. The cells helper reduces an Output to display strings, so styles,
 * formats and value types are asserted apart from the tables. Many tests share the four rows from
 * sales(), so a change to those rows moves expected numbers throughout. The last test instead
 * checks a generated data set against a stored result file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_engine/pivot/compute.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_engine::pivot::ChartCol;
using orlith_engine::pivot::ColKind;
using orlith_engine::pivot::Limits;
using orlith_engine::pivot::Output;
using orlith_engine::pivot::RowKind;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotFunc;
using orlith_model::features::PivotLayout;
using orlith_model::features::PivotShowAs;
using orlith_model::features::PivotTable;
using orlith_model::features::PivotValue;
using orlith_model::workbook::Workbook;
namespace pivot = orlith_engine::pivot;

Value num(double x) { return Value::number(x); }
Value text(const char* s) { return Value::from(s); }
Value err(CellError e) { return Value::error(e); }

using Table = std::vector<std::vector<std::string>>;

// A workbook whose first sheet holds `rows` from A1, and a definition over them.
struct Book {
    Workbook wb = Workbook::make();
    // Settings a test leaves alone keep their defaults. The expected tables rely on these being
    // the compact layout with headers, subtotals and both grand totals shown, so a changed default
    // breaks many tests at once.
    PivotTable pivot;

    // Needs at least one row with at least one column, because the width of the source range is
    // taken from the first row. A longer later row would put cells on the sheet that lie outside
    // the source.
    explicit Book(const std::vector<std::vector<Value>>& rows) {
        auto& sheet = *wb.sheet_mut(0);
        // Empty values are skipped, so a blank in the test data is a cell that was never set,
        // inside a source range that still covers it.
        for (std::uint32_t r = 0; r < rows.size(); ++r)
            for (std::uint32_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].is_empty()) sheet.set_value(r, c, rows[r][c]);
        const auto last_col = static_cast<std::uint32_t>(rows.front().size() - 1);
        // Both corners are inclusive and counted from zero, hence the minus one. Five rows of
        // three columns give the corners (0, 0) and (4, 2), which is A1:C5 with the header line
        // included.
        pivot.source = RangeRef{CellRef{0, 0}, CellRef{static_cast<std::uint32_t>(rows.size() - 1), last_col}}.a1();
    }

    // Fields nest in the order of the calls, the first being the outermost. Returning the Book
    // lets a definition be written as one chain, and a test may still edit the public pivot member
    // before it runs.
    Book& row(const char* col) {
        pivot.rows.push_back(field(col));
        return *this;
    }
    Book& column(const char* col) {
        pivot.columns.push_back(field(col));
        return *this;
    }
    Book& value(const char* col, const char* name, PivotFunc func = PivotFunc::Sum,
                PivotShowAs show_as = PivotShowAs::Normal) {
        PivotValue v;
        v.source_col = col;
        v.name = name;
        v.func = func;
        v.show_as = show_as;
        pivot.values.push_back(v);
        return *this;
    }
    // The two empty forms of the selection differ: nullopt means no restriction, shown as (All),
    // while an empty vector selects no label and leaves no source row in the report.
    Book& filter(const char* col, std::optional<std::vector<std::string>> selected) {
        pivot.filters.push_back(PivotFilter{col, std::move(selected)});
        return *this;
    }

    static PivotField field(const char* col) {
        PivotField f;
        f.source_col = col;
        return f;
    }

    // A failed computation is recorded as a test failure with its message, and an empty Output is
    // returned so that the caller has something to compare. Each call computes anew, so a test can
    // change the definition between two runs.
    Output run(const Limits& limits = {}) const {
        auto out = pivot::compute(wb, pivot, 0, limits);
        EXPECT_TRUE(out) << (out ? "" : out.error());
        return out ? *out : Output{};
    }
    // Returns the literal "no failure" on success, which lets a limit test compare one string for
    // both outcomes and print the unexpected message when they differ.
    std::string failure(const Limits& limits = {}) const {
        auto out = pivot::compute(wb, pivot, 0, limits);
        return out ? "no failure" : out.error();
    }
};

// Display text ignores the number format of a cell: a share formatted "0.00%" still reads "0.75"
// here. The number 2023 and the text "2023" also look alike, so tests that care about the type
// read the cell's value itself.
Table cells(const Output& out) {
    Table table;
    for (std::size_t r = 0; r < out.kinds.size(); ++r) {
        std::vector<std::string> row;
        for (const auto& cell : out.row(r)) row.push_back(cell.value.display());
        table.push_back(std::move(row));
    }
    return table;
}

// Region, City, Year, Sales, Units, Date (yyyy-mm-dd), Year with the format "0".
std::vector<std::vector<Value>> sales() {
    return {{text("Region"), text("City"), text("Year"), text("Sales"), text("Units"), text("Date")},
            {text("East"), text("Boston"), num(2023), num(10), num(1), num(45078)},
            {text("West"), text("Denver"), num(2023), num(20), num(2), num(45078)},
            {text("East"), text("Albany"), num(2024), num(5), num(3), num(45444)},
            {text("West"), text("Denver"), num(2024), num(7), num(4), num(45444)}};
}

TEST(PivotCompute, WorkedReport) {
    Book book({{text("Region"), text("City"), text("Sales")},
               {text("East"), text("Boston"), num(10)},
               {text("West"), text("Denver"), num(20)},
               {text("East"), text("Albany"), num(5)},
               {text("West"), text("Denver"), num(7)}});
    book.row("Region").value("Sales", "Sum of Sales");
    const Output out = book.run();
    EXPECT_EQ(cells(out),
              (Table{{"Row Labels", "Sum of Sales"}, {"East", "15"}, {"West", "27"}, {"Grand Total", "42"}}));
    EXPECT_EQ(out.kinds,
              (std::vector<RowKind>{RowKind::HeaderRow, RowKind::PlainRow, RowKind::PlainRow, RowKind::GrandTotalRow}));
    // Chart rows are the item lines, here East and West. The header and the grand total are left
    // out so that a chart would not plot the total beside its own parts.
    EXPECT_EQ(out.chart_rows, (std::vector<std::uint32_t>{1, 2}));
    // The column's caption names the series. The last member is 0 here, where there is no column
    // field, and is empty in the tests that put fields on the columns.
    EXPECT_EQ(out.chart_cols, (std::vector<ChartCol>{{1, "Sum of Sales", 0u}}));
    EXPECT_EQ(out.label_col, 0u);
    EXPECT_EQ(out.header_row, 0u);
    EXPECT_EQ(out.width, 2u);
    EXPECT_TRUE(out.row(1)[1].value.is_number());
    EXPECT_EQ(out.row(1)[1].style, pivot::CellStyle::Value);
    EXPECT_EQ(out.row(3)[1].style, pivot::CellStyle::GrandTotal);
    EXPECT_EQ(out.row(0)[0].style, pivot::CellStyle::Caption);
}

// Eleven value fields over one column, in the order of PivotFunc.
std::vector<Value> summaries(const std::vector<Value>& column) {
    // Column K is on no field of the report. It gives a row whose X is blank some content of its
    // own, so the blank case still has a filled cell in its source row.
    std::vector<std::vector<Value>> rows = {{text("K"), text("X")}};
    for (const Value& v : column) rows.push_back({text("k"), v});
    Book book(rows);
    // Relies on the enumerators running without gaps from 0 to VarP. The loop index then matches
    // the position in each expected list, and a function inserted in the enum would shift every
    // later expectation.
    for (int f = 0; f <= static_cast<int>(PivotFunc::VarP); ++f)
        book.value("X", ("f" + std::to_string(f)).c_str(), static_cast<PivotFunc>(f));
    const Output out = book.run();
    std::vector<Value> result;
    if (out.kinds.size() == 2)
        for (const auto& cell : out.row(1)) result.push_back(cell.value);
    return result;
}

TEST(PivotCompute, SummaryFunctions) {
    const Value div0 = err(CellError::Div0);
    const Value na = err(CellError::NA);
    // Despite its name this holds the #NUM! error, expected wherever a result is too large for a
    // double.
    const Value nums = err(CellError::Num);
    // In the mixed case the numbers are 2, 4, 4, 4, 5, 5, 7 and 9: sum 40, mean 5, squared
    // deviations 32, so Var is 32/7 and VarP 32/8 = 4. Count is 10 because the boolean and the
    // text count as filled cells while the blank does not. With an error in the column, Count
    // still gives 3 and CountNumbers 2, and the other functions return the error.
    const struct {
        const char* name;
        std::vector<Value> column;
        //         Sum, Count, Average, Max, Min, Product, CountNumbers, StdDev, StdDevP, Var, VarP
        std::vector<Value> expect;
    } cases[] = {
        {"texts only",
         {text("a"), text("b"), text("c")},
         {num(0), num(3), div0, num(0), num(0), num(0), num(0), div0, div0, div0, div0}},
        {"an error among numbers", {num(2), na, num(4)}, {na, num(3), na, na, na, na, num(2), na, na, na, na}},
        {"one number", {num(5)}, {num(5), num(1), num(5), num(5), num(5), num(5), num(1), div0, num(0), div0, num(0)}},
        {"numbers, with a blank, a boolean and a text",
         {num(2), num(4), num(4), Value(), num(4), num(5), Value::boolean(true), num(5), num(7), text("x"), num(9)},
         {num(40), num(10), num(5), num(9), num(2), num(201600), num(8), num(std::sqrt(32.0 / 7)), num(2),
          num(32.0 / 7), num(4)}},
        {"an overflowing sum",
         {num(1e308), num(1e308)},
         {nums, num(2), nums, num(1e308), num(1e308), nums, num(2), num(0), num(0), num(0), num(0)}},
        {"negative numbers give no negative zero",
         {num(-0.0), num(-3)},
         {num(-3), num(2), num(-1.5), num(0), num(-3), num(0), num(2), num(std::sqrt(4.5)), num(1.5), num(4.5),
          num(2.25)}},
    };
    for (const auto& c : cases) {
        const std::vector<Value> got = summaries(c.column);
        ASSERT_EQ(got.size(), c.expect.size()) << c.name;
        for (std::size_t f = 0; f < got.size(); ++f) {
            // Numbers are compared with a tolerance of a few units in the last place, as roots and
            // quotients may round. When either side is not a number the values must be equal
            // outright, so an error in place of a number fails in the other branch.
            if (c.expect[f].is_number() && got[f].is_number()) {
                EXPECT_DOUBLE_EQ(got[f].as_number(), c.expect[f].as_number()) << c.name << ", function " << f;
                // Needed because -0.0 compares equal to 0.0, so the check above would accept it.
                // The maximum of -0.0 and -3 is the case at risk.
                EXPECT_FALSE(std::signbit(got[f].as_number()) && got[f].as_number() == 0) << c.name << ", " << f;
            } else {
                EXPECT_EQ(got[f], c.expect[f]) << c.name << ", function " << f;
            }
        }
    }
}

// Every total is the function over its own source rows, not over the subtotals.
TEST(PivotCompute, TotalsAreTakenFromTheRows) {
    Book book(sales());
    book.row("Region").value("Sales", "Average", PivotFunc::Average);
    const Output out = book.run();
    ASSERT_EQ(out.kinds.size(), 4u);
    // East 10, 5; West 20, 7.
    EXPECT_EQ(out.row(1)[1].value, num(7.5));
    EXPECT_EQ(out.row(3)[1].value, num(42.0 / 4));

    // The groups above both have two rows, so the mean of the averages 7.5 and 13.5 equals the
    // true 10.5 and would hide a mistake. Here East has two rows and West one: averaging 7.5 and
    // 20 would give 13.75, while the rows give 35/3, about 11.67.
    Book three(
        {{text("Region"), text("Sales")}, {text("East"), num(10)}, {text("East"), num(5)}, {text("West"), num(20)}});
    three.row("Region").value("Sales", "Average", PivotFunc::Average);
    EXPECT_EQ(three.run().row(3)[1].value, num(35.0 / 3));
}

TEST(PivotCompute, Filters) {
    // "East" and "EAST" are one label, but the trailing space makes "East " another. Selecting
    // "east" therefore adds 1 + 2 = 3, and selecting "West" with "east " adds 8 + 4 = 12.
    const std::vector<std::vector<Value>> spelled = {{text("Region"), text("Sales")},
                                                     {text("East"), num(1)},
                                                     {text("EAST"), num(2)},
                                                     {text("East "), num(4)},
                                                     {text("West"), num(8)}};
    using Selected = std::optional<std::vector<std::string>>;
    // A filter on a field that is not on the rows gets a page line and a gap line above the
    // report, and its caption shows a single selected label as the filter spells it. On a row
    // field there is no page line, and the item keeps the spelling of the data, so "EAST" still
    // gives a line named East.
    const struct {
        const char* name;
        Selected selected;
        bool on_rows;
        Table expect;
    } cases[] = {
        {"one label, ASCII case ignored, blanks kept",
         Selected({"east"}),
         false,
         {{"Region", "east"}, {"", ""}, {"Sum of Sales", ""}, {"3", ""}}},
        {"two labels",
         Selected({"West", "east "}),
         false,
         {{"Region", "(Multiple Items)"}, {"", ""}, {"Sum of Sales", ""}, {"12", ""}}},
        {"every label", std::nullopt, false, {{"Region", "(All)"}, {"", ""}, {"Sum of Sales", ""}, {"15", ""}}},
        {"no label",
         Selected(std::vector<std::string>{}),
         false,
         {{"Region", "(Multiple Items)"}, {"", ""}, {"Sum of Sales", ""}, {"", ""}}},
        {"on a row field",
         Selected({"EAST", "west"}),
         true,
         {{"Row Labels", "Sum of Sales"}, {"East", "3"}, {"West", "8"}, {"Grand Total", "11"}}},
        {"no label on a row field",
         Selected(std::vector<std::string>{}),
         true,
         {{"Row Labels", "Sum of Sales"}, {"Grand Total", ""}}},
    };
    for (const auto& c : cases) {
        Book book(spelled);
        if (c.on_rows) book.row("Region");
        book.value("Sales", "Sum of Sales").filter("Region", c.selected);
        EXPECT_EQ(cells(book.run()), c.expect) << c.name;
    }
}

// A filter reads each value's label as its field shows it: numbers in their
// format, dates by the field's grouping, blanks, booleans and errors by name.
TEST(PivotCompute, FiltersMatchLabelsOfEveryKindOfValue) {
    Book by_year(sales());
    by_year.value("Sales", "Sum of Sales").filter("Year", std::vector<std::string>{"2024"});
    EXPECT_EQ(cells(by_year.run()).back(), (std::vector<std::string>{"12", ""}));

    Book by_date(sales());
    by_date.column("Date").value("Sales", "Sum of Sales").filter("Date", std::vector<std::string>{"2024"});
    // The grouping is what makes the label of a date "2024". The filter entry has to be compared
    // with that grouped label, not with the day number in the cell, to keep the two rows worth 5 +
    // 7 = 12.
    by_date.pivot.columns[0].date_group = PivotDateGroup::Years;
    EXPECT_EQ(cells(by_date.run()),
              (Table{{"Sum of Sales", "Column Labels", ""}, {"", "2024", "Grand Total"}, {"", "12", "12"}}));

    // The weights are powers of two, so the sum tells exactly which rows passed: 1 + 64 for the
    // blanks, 2 + 8 for the boolean and the text TRUE, 4 for the error and 32 for the number 2
    // make 111. Only the 16 of FALSE is missing.
    Book mixed({{text("Key"), text("V")},
                {Value(), num(1)},
                {Value::boolean(true), num(2)},
                {err(CellError::NA), num(4)},
                {text("TRUE"), num(8)},
                {Value::boolean(false), num(16)},
                {num(2), num(32)},
                {Value(), num(64)}});
    mixed.value("V", "Sum of V").filter("Key", std::vector<std::string>{"(BLANK)", "true", "#n/a", "2"});
    EXPECT_EQ(cells(mixed.run()).back(), (std::vector<std::string>{"111", ""}));
}

TEST(PivotCompute, ShareOfATotal) {
    // The values are chosen so that some totals are zero: column A is 5 - 5 = 0 and row West is -5
    // + 5 = 0, while East and column B are 20 each. Shares over a zero total must give #DIV/0!,
    // but a zero share of a non-zero total, such as West's 0 of 20, is a plain 0.
    const std::vector<std::vector<Value>> data = {{text("Kind"), text("Region"), text("X")},
                                                  {text("A"), text("East"), num(5)},
                                                  {text("A"), text("West"), num(-5)},
                                                  {text("B"), text("East"), num(15)},
                                                  {text("B"), text("West"), num(5)}};
    const struct {
        PivotShowAs show_as;
        Table body;
    } cases[] = {
        {PivotShowAs::PercentOfColumnTotal,
         {{"East", "#DIV/0!", "0.75", "1"}, {"West", "#DIV/0!", "0.25", "0"}, {"Grand Total", "#DIV/0!", "1", "1"}}},
        {PivotShowAs::PercentOfRowTotal,
         {{"East", "0.25", "0.75", "1"}, {"West", "#DIV/0!", "#DIV/0!", "#DIV/0!"}, {"Grand Total", "0", "1", "1"}}},
        {PivotShowAs::PercentOfGrandTotal,
         {{"East", "0.25", "0.75", "1"}, {"West", "-0.25", "0.25", "0"}, {"Grand Total", "0", "1", "1"}}},
    };
    for (const auto& c : cases) {
        Book book(data);
        book.row("Region").column("Kind").value("X", "Share", PivotFunc::Sum, c.show_as);
        const Output out = book.run();
        const Table table = cells(out);
        // The two header lines are the same for all three modes, so the comparison starts at the
        // first body line.
        EXPECT_EQ(Table(table.begin() + 2, table.end()), c.body) << static_cast<int>(c.show_as);
        EXPECT_EQ(out.row(2)[1].format.view(), "0.00%");
        EXPECT_EQ(out.row(4)[3].format.view(), "0.00%");

        // A format set on the value field takes the place of the percent format that a share gets
        // by default.
        book.pivot.values[0].number_format = "0.0%";
        EXPECT_EQ(book.run().row(2)[1].format.view(), "0.0%");
    }
}

TEST(PivotCompute, RunningTotalRunsAlongTheFirstRowField) {
    Book book({{text("Year"), text("Month"), text("V")},
               {num(2023), num(1), num(1)},
               {num(2023), num(2), num(2)},
               {num(2024), num(1), num(10)},
               {num(2024), num(2), num(20)},
               {num(2025), num(2), num(100)}});
    // The total runs over the years, the outer field, separately for each month. Month 2 goes 2, 2
    // + 20 = 22, 22 + 100 = 122, and the year lines go 3, 33, 133. 2025 has no month 1, so it gets
    // no such line, and the grand total stays the ordinary sum.
    book.row("Year").row("Month").value("V", "Sum of V", PivotFunc::Sum, PivotShowAs::RunningTotal);
    EXPECT_EQ(cells(book.run()), (Table{{"Row Labels", "Sum of V"},
                                        {"2023", "3"},
                                        {"1", "1"},
                                        {"2", "2"},
                                        {"2024", "33"},
                                        {"1", "11"},
                                        {"2", "22"},
                                        {"2025", "133"},
                                        {"2", "122"},
                                        {"Grand Total", "133"}}));
}

TEST(PivotCompute, RankAmongSiblings) {
    // The largest value ranks first and equal values share a rank, which uses up the next one: 50
    // and 50 are both 1, so 30 is 3 and 10 is 4. The grand total has no siblings, so its cell is
    // blank but keeps its style.
    Book flat({{text("Item"), text("V")},
               {text("a"), num(30)},
               {text("b"), num(50)},
               {text("c"), num(50)},
               {text("d"), num(10)}});
    flat.row("Item").value("V", "Rank", PivotFunc::Sum, PivotShowAs::Rank);
    const Output out = flat.run();
    EXPECT_EQ(cells(out),
              (Table{{"Row Labels", "Rank"}, {"a", "3"}, {"b", "1"}, {"c", "1"}, {"d", "4"}, {"Grand Total", ""}}));
    EXPECT_EQ(out.row(5)[1].style, pivot::CellStyle::GrandTotal);

    // Ranks restart inside each parent. Boston's 10 beats Albany's 5 within East, and Denver is 1
    // because it is alone in West. The region lines are ranked against each other, 27 before 15.
    Book nested(sales());
    nested.row("Region").row("City").value("Sales", "Rank", PivotFunc::Sum, PivotShowAs::Rank);
    EXPECT_EQ(cells(nested.run()), (Table{{"Row Labels", "Rank"},
                                          {"East", "2"},
                                          {"Albany", "2"},
                                          {"Boston", "1"},
                                          {"West", "1"},
                                          {"Denver", "1"},
                                          {"Grand Total", ""}}));
}

TEST(PivotCompute, CalculatedFieldsSumTheirSourceFields) {
    Book book({{text("Region"), text("Sales"), text("Cost")},
               {text("East"), num(10), num(4)},
               {text("West"), num(20), num(5)},
               {text("East"), num(5), num(1)},
               {text("North"), num(1), err(CellError::NA)}});
    book.pivot.calculated_fields = {{"Profit", "=Sales-Cost"}, {"Bad", "=Sales+"}};
    // The field is found despite the spaces and lower case of " profit ". Asking for Count changes
    // nothing: East is (10 + 5) - (4 + 1) = 10, not a count of two rows. The formula that does not
    // parse gives #NAME? on each line, and North's error carries into the grand total.
    book.row("Region").value(" profit ", "Profit", PivotFunc::Count).value("Bad", "Bad");
    const Output out = book.run();
    EXPECT_EQ(cells(out), (Table{{"Row Labels", "Profit", "Bad"},
                                 {"East", "10", "#NAME?"},
                                 {"North", "#N/A", "#NAME?"},
                                 {"West", "15", "#NAME?"},
                                 {"Grand Total", "#N/A", "#NAME?"}}));
    EXPECT_TRUE(out.row(1)[1].format.empty());
}

TEST(PivotCompute, NamesOfNoColumnAreDropped) {
    Book book(sales());
    book.row("Nope").row("Region").value("Nope", "Sum of Nope").value("Sales", "Sum of Sales");
    // An empty selection on a real column would leave no rows at all. The full totals below show
    // that the filter goes together with its unknown name.
    book.filter("Nope", std::vector<std::string>{});
    // The source has no column spelled with this trailing space, and the report comes out without
    // any column field.
    book.pivot.columns.push_back(Book::field("Region "));
    EXPECT_EQ(cells(book.run()),
              (Table{{"Row Labels", "Sum of Sales"}, {"East", "15"}, {"West", "27"}, {"Grand Total", "42"}}));
}

// Changes a single bound through a member pointer and leaves the others at their defaults, so a
// failure can be traced to the bound under test.
Limits limits_with(std::size_t Limits::*bound, std::size_t value) {
    Limits limits;
    limits.*bound = value;
    return limits;
}

TEST(PivotCompute, Limits) {
    const std::string too_large = "The PivotTable report is too large.";
    const std::string not_on_sheet = "The PivotTable report will not fit on the sheet.";

    Book fields(sales());
    // Sixteen fields on each axis make 32, and Year on the rows is the one too many. Removing it
    // shows that 32 itself is accepted and that the two axes are counted together.
    for (int k = 0; k < 16; ++k) fields.row("Region").column("City");
    fields.row("Year");
    EXPECT_EQ(fields.failure(), "A PivotTable can have at most 32 row and column fields.");
    fields.pivot.rows.pop_back();
    EXPECT_EQ(fields.failure(), "no failure");

    Book values(sales());
    for (int k = 0; k < 257; ++k) values.value("Sales", "S");
    EXPECT_EQ(values.failure(), "A PivotTable can have at most 256 value fields.");
    values.pivot.values.pop_back();
    EXPECT_EQ(values.failure(), "no failure");

    // Each bound is tried at the smallest value that passes and at one less, which pins the count
    // exactly. The report by region and year has 3 × 3 = 9 keys. Three values and the two columns
    // Sales and Units that the formula reads give 5 accumulators a key, 45 in all.
    const struct {
        const char* name;
        std::size_t Limits::*bound;
        std::size_t pass;  // the smallest bound that passes
        bool by_city;      // City and Region on the columns, else Region on rows and Year on the columns
        std::string message;
    } cases[] = {
        // (all, East, West) × (all, 2023, 2024)
        {"keys", &Limits::keys, 9, false, too_large},
        {"accumulators: keys × (values + referenced columns)", &Limits::accumulators, 9 * 5, false, too_large},
        // East/Albany, East/Boston, East, West/Denver, West, total
        {"data columns", &Limits::columns, 12, true, not_on_sheet},
        // three header rows and three lines; label column, three value columns a column spec
        {"grid cells", &Limits::grid_cells, 6 * 10, false, too_large},
    };
    for (const auto& c : cases) {
        Book book(sales());
        if (c.by_city) {
            book.column("Region").column("City");
        } else {
            book.row("Region").column("Year");
        }
        book.value("Sales", "S").value("Units", "U");
        book.pivot.calculated_fields = {{"Avg", "=Sales/Units"}};
        book.value("Avg", "A");
        // Leaves Sales and Units as the values here, so six column specs of two values make the 12
        // data columns. The third value would raise that to 18.
        if (c.by_city) book.pivot.values.pop_back();
        EXPECT_EQ(book.failure(limits_with(c.bound, c.pass)), "no failure") << c.name;
        EXPECT_EQ(book.failure(limits_with(c.bound, c.pass - 1)), c.message) << c.name;
    }
}

// The visible columns count as the rows are read; subtotal columns are added
// when the columns are laid out.
TEST(PivotCompute, ColumnLimitDuringTheScan) {
    Book book(sales());
    book.column("City").value("Sales", "S");
    // Boston, Denver, Albany and the total column
    EXPECT_EQ(book.failure(limits_with(&Limits::columns, 4)), "no failure");
    EXPECT_EQ(book.failure(limits_with(&Limits::columns, 3)), "The PivotTable report will not fit on the sheet.");
    // This flag controls the total column at the right. Without it the three cities fit a bound of
    // 3 that was too small a moment ago.
    book.pivot.grand_totals_rows = false;
    EXPECT_EQ(book.failure(limits_with(&Limits::columns, 3)), "no failure");
}

TEST(PivotCompute, ASheetWideReportFits) {
    // The limit covers the data columns and not the label column. 16,383 items and the total
    // column make exactly 16,384, and the label column brings the width to 16,385. One more item
    // is one column too many.
    for (const std::uint32_t items : {16'383u, 16'384u}) {
        std::vector<std::vector<Value>> rows = {{text("Item"), text("V")}};
        for (std::uint32_t i = 0; i < items; ++i) rows.push_back({num(i), num(1)});
        Book book(rows);
        book.column("Item").value("V", "Sum of V");
        if (items == 16'383u) {
            const Output out = book.run();
            EXPECT_EQ(out.width, 16'385u);
            // The last column is the grand total. Every item has the value 1, so the total equals
            // the number of items, which also shows that no item was lost on the way.
            EXPECT_EQ(out.row(2)[16'384].value, num(16'383));
        } else {
            EXPECT_EQ(book.failure(), "The PivotTable report will not fit on the sheet.");
        }
    }
}

TEST(PivotCompute, EmptyReportShowsItsHint) {
    Book book(sales());
    // The unknown row field is dropped, so the report has neither fields nor values and shows its
    // hint in place of a header and body. The page filter keeps its own line and gap above, which
    // puts header_row at 2.
    book.filter("Region", std::nullopt).row("Nope");
    const Output out = book.run();
    EXPECT_EQ(cells(out), (Table{{"Region", "(All)"}, {"", ""}, {"PivotTable1 \u2014 choose fields", ""}}));
    EXPECT_EQ(out.kinds, (std::vector<RowKind>{RowKind::PageRow, RowKind::GapRow, RowKind::HintRow}));
    EXPECT_EQ(out.header_row, 2u);
    EXPECT_EQ(out.width, 2u);
    EXPECT_FALSE(out.label_col);
    EXPECT_TRUE(out.chart_rows.empty());
    EXPECT_EQ(out.row(2)[0].style, pivot::CellStyle::Hint);
    EXPECT_EQ(out.row(0)[1].style, pivot::CellStyle::PageField);
}

TEST(PivotCompute, HeaderBlockWithColumnFields) {
    Book one(sales());
    one.row("Region").column("Year").value("Sales", "Sum of Sales");
    const Output out = one.run();
    EXPECT_EQ(cells(out), (Table{{"Sum of Sales", "Column Labels", "", ""},
                                 {"Row Labels", "2023", "2024", "Grand Total"},
                                 {"East", "10", "5", "15"},
                                 {"West", "20", "7", "27"},
                                 {"Grand Total", "30", "12", "42"}}));
    // A year in the header stays a number instead of turning into text. Its source cells carry no
    // style of their own, so its format is General.
    EXPECT_EQ(out.row(1)[1].value, num(2023));
    EXPECT_EQ(out.row(1)[1].format.view(), "General");
    EXPECT_EQ(out.row(1)[1].style, pivot::CellStyle::ColumnLabel);
    EXPECT_EQ(out.header_row, 0u);

    // A second value field adds a third header line for the value captions and empties the corner
    // cell. The year stands over the first of its two columns, the next cell being blank, and the
    // total columns take a caption that joins "Total" with the value's name.
    Book two(sales());
    two.row("Region").column("Year").value("Sales", "Sum of Sales").value("Units", "Sum of Units");
    const Output both = two.run();
    EXPECT_EQ(cells(both),
              (Table{{"", "Column Labels", "", "", "", "", ""},
                     {"", "2023", "", "2024", "", "Total Sum of Sales", "Total Sum of Units"},
                     {"Row Labels", "Sum of Sales", "Sum of Units", "Sum of Sales", "Sum of Units", "", ""},
                     {"East", "10", "1", "5", "3", "15", "4"},
                     {"West", "20", "2", "7", "4", "27", "6"},
                     {"Grand Total", "30", "3", "12", "7", "42", "10"}}));
    // The two total columns, 5 and 6, are not chart columns. Each name joins the column item with
    // the value caption.
    EXPECT_EQ(both.chart_cols, (std::vector<ChartCol>{{1, "2023 - Sum of Sales", {}},
                                                      {2, "2023 - Sum of Units", {}},
                                                      {3, "2024 - Sum of Sales", {}},
                                                      {4, "2024 - Sum of Units", {}}}));
}

// Without a row field: one body line of totals by column, its label column empty.
TEST(PivotCompute, SubtotalColumnsWithoutRowFields) {
    Book one(sales());
    one.column("Region").column("City").value("Sales", "Sum of Sales");
    const Output out = one.run();
    EXPECT_EQ(cells(out), (Table{{"Sum of Sales", "Column Labels", "", "", "", "", ""},
                                 {"", "East", "", "East Total", "West", "West Total", "Grand Total"},
                                 {"", "Albany", "Boston", "", "Denver", "", ""},
                                 {"", "5", "10", "15", "27", "27", "42"}}));
    EXPECT_EQ(out.kinds.back(), RowKind::PlainRow);
    EXPECT_EQ(out.chart_rows, (std::vector<std::uint32_t>{3}));
    // Column 3 is skipped because it holds East's subtotal. West has a single city, and its
    // subtotal in column 5 is still laid out and still left out of the chart.
    EXPECT_EQ(out.chart_cols, (std::vector<ChartCol>{
                                  {1, "East - Albany", {}}, {2, "East - Boston", {}}, {4, "West - Denver", {}}}));
    EXPECT_FALSE(out.label_col);

    Book two(sales());
    two.column("Region").column("City").value("Sales", "Sum of Sales").value("Units", "Sum of Units");
    // With two values each subtotal takes two columns, whose captions stand in the line of the
    // outer field. One label column, two cities of two values, East's subtotals, one city, West's
    // subtotals and the grand totals make 1 + 4 + 2 + 2 + 2 + 2 = 13 cells.
    EXPECT_EQ(cells(two.run())[1],
              (std::vector<std::string>{"", "East", "", "", "", "East Sum of Sales", "East Sum of Units", "West", "",
                                        "West Sum of Sales", "West Sum of Units", "Total Sum of Sales",
                                        "Total Sum of Units"}));
}

TEST(PivotCompute, RowCaptionsByLayout) {
    // With the values on the rows, the outline and compact layouts give each region a line without
    // numbers above its value lines, while the tabular layout puts the region beside its first
    // value. Hiding the headers clears the field captions but keeps "Total", as that names the
    // data column.
    const struct {
        const char* name;
        PivotLayout layout;
        bool show_headers;
        Table expect;
    } cases[] = {
        {"outline",
         PivotLayout::Outline,
         true,
         {{"Region", "Values", "Total"},
          {"East", "", ""},
          {"", "Sum of Sales", "15"},
          {"", "Sum of Units", "4"},
          {"West", "", ""},
          {"", "Sum of Sales", "27"},
          {"", "Sum of Units", "6"},
          {"Total Sum of Sales", "", "42"},
          {"Total Sum of Units", "", "10"}}},
        {"tabular, headers hidden",
         PivotLayout::Tabular,
         false,
         {{"", "", "Total"},
          {"East", "Sum of Sales", "15"},
          {"", "Sum of Units", "4"},
          {"West", "Sum of Sales", "27"},
          {"", "Sum of Units", "6"},
          {"Total Sum of Sales", "", "42"},
          {"Total Sum of Units", "", "10"}}},
        {"compact",
         PivotLayout::Compact,
         true,
         {{"Row Labels", "Total"},
          {"East", ""},
          {"Sum of Sales", "15"},
          {"Sum of Units", "4"},
          {"West", ""},
          {"Sum of Sales", "27"},
          {"Sum of Units", "6"},
          {"Total Sum of Sales", "42"},
          {"Total Sum of Units", "10"}}},
    };
    for (const auto& c : cases) {
        Book book(sales());
        book.row("Region").value("Sales", "Sum of Sales").value("Units", "Sum of Units");
        book.pivot.values_on_rows = true;
        book.pivot.layout = c.layout;
        book.pivot.show_headers = c.show_headers;
        const Output out = book.run();
        EXPECT_EQ(cells(out), c.expect) << c.name;
        // The label column is the last of the caption columns: the outline and tabular layouts use
        // one for the region and one for the value names, compact puts both in column 0.
        EXPECT_EQ(out.label_col, c.layout == PivotLayout::Compact ? 0u : 1u) << c.name;
    }

    // Outline gives Region and City a column each and shows the field's own name, Year, where the
    // compact layout says "Column Labels". Hiding the headers removes these names, while the value
    // caption and the years stay.
    Book columns(sales());
    columns.row("Region").row("City").column("Year").value("Sales", "Sum of Sales");
    columns.pivot.layout = PivotLayout::Outline;
    const Table outline = cells(columns.run());
    EXPECT_EQ(outline[0], (std::vector<std::string>{"Sum of Sales", "", "Year", "", ""}));
    EXPECT_EQ(outline[1], (std::vector<std::string>{"Region", "City", "2023", "2024", "Grand Total"}));
    columns.pivot.show_headers = false;
    const Table hidden = cells(columns.run());
    EXPECT_EQ(hidden[0], (std::vector<std::string>{"Sum of Sales", "", "", "", ""}));
    EXPECT_EQ(hidden[1], (std::vector<std::string>{"", "", "2023", "2024", "Grand Total"}));
}

// A plain number item keeps its value and its column's format; a date group is its label.
TEST(PivotCompute, ColumnItemsAsNumbersOrLabels) {
    Book book(sales());
    const auto year_style =
        book.wb.styles.derive(0, [](orlith_model::style::Style& s) { s.num_fmt = orlith_model::style::NumFmt("0"); });
    auto& sheet = *book.wb.sheet_mut(0);
    // The loop covers the four data rows under the header, and column 2 is Year. Each cell is
    // written back with its own value and the derived style, because the Book places values
    // without a style.
    for (std::uint32_t r = 1; r <= 4; ++r)
        sheet.set_cell(r, 2, orlith_model::cell::Cell{sheet.value(r, 2), {}, year_style});
    book.column("Year").column("Date").value("Sales", "Sum of Sales");
    book.pivot.columns[1].date_group = PivotDateGroup::Years;
    // Leaves out the subtotal columns, so column 1 is simply the first year with its date group
    // beneath it.
    book.pivot.subtotals = false;
    const Output out = book.run();
    EXPECT_EQ(out.row(1)[1].value, num(2023));
    EXPECT_EQ(out.row(1)[1].format.view(), "0");
    // The grouped date is text and has no number format, although it reads the same as the number
    // in the line above.
    EXPECT_EQ(out.row(2)[1].value, text("2023"));
    EXPECT_TRUE(out.row(2)[1].format.empty());
}

TEST(PivotCompute, GrandTotalsFollowTheirFlags) {
    // The flags name the direction being totalled, not where the result appears: rows_flag adds a
    // Grand Total column that sums each row, and cols_flag adds a Grand Total line that sums each
    // column. The case with both set is covered by the header test above.
    const struct {
        bool rows_flag;
        bool cols_flag;
        Table expect;
    } cases[] = {
        {false,
         false,
         {{"Sum of Sales", "Column Labels", ""},
          {"Row Labels", "2023", "2024"},
          {"East", "10", "5"},
          {"West", "20", "7"}}},
        {true,
         false,
         {{"Sum of Sales", "Column Labels", "", ""},
          {"Row Labels", "2023", "2024", "Grand Total"},
          {"East", "10", "5", "15"},
          {"West", "20", "7", "27"}}},
        {false,
         true,
         {{"Sum of Sales", "Column Labels", ""},
          {"Row Labels", "2023", "2024"},
          {"East", "10", "5"},
          {"West", "20", "7"},
          {"Grand Total", "30", "12"}}},
    };
    for (const auto& c : cases) {
        Book book(sales());
        book.row("Region").column("Year").value("Sales", "Sum of Sales");
        book.pivot.grand_totals_rows = c.rows_flag;
        book.pivot.grand_totals_cols = c.cols_flag;
        EXPECT_EQ(cells(book.run()), c.expect) << c.rows_flag << c.cols_flag;
    }
}

// 10,000 rows drawn as tools/pivot_golden.py draws them, against pandas'
// pivot_table: sums and counts exact, the rest within 1e-12 relative.
TEST(PivotCompute, MatchesPandasPivotTable) {
    std::vector<std::vector<Value>> rows = {{text("Region"), text("City"), text("Kind"), text("Amount")}};
    std::uint32_t x = 2026;
    // The sequence must stay identical to the generator behind the stored results. Unsigned
    // arithmetic wraps by definition, and the mask keeps 31 bits, so the numbers are the same on
    // every platform.
    const auto draw = [&x] {
        x = (x * 1103515245u + 12345u) & 0x7fffffffu;
        return x;
    };
    for (int r = 0; r < 10'000; ++r) {
        // Each draw is a statement of its own because the order of the draws is part of the data;
        // as arguments of one call they could be evaluated in any order. The shift drops the low
        // bits, which repeat quickly in a generator of this kind and would make poor group
        // numbers.
        const std::string region = "R" + std::to_string((draw() >> 16) % 7);
        const std::string city = "C" + std::to_string((draw() >> 16) % 5);
        const std::string kind = "K" + std::to_string((draw() >> 16) % 4);
        // Amounts are whole numbers from -100,000 to 100,000. Even 10,000 of them add up to at
        // most a billion in size, which a double holds exactly, so the sums can be compared
        // without a tolerance.
        const double amount = static_cast<double>(draw() % 200001) - 100000;
        rows.push_back({Value::from(region), Value::from(city), Value::from(kind), num(amount)});
    }
    Book book(rows);
    book.row("Region").row("City").column("Kind");
    const char* functions[] = {"Sum", "Average", "StdDev", "Var", "Count"};
    const PivotFunc funcs[] = {PivotFunc::Sum, PivotFunc::Average, PivotFunc::StdDev, PivotFunc::Var, PivotFunc::Count};
    for (int f = 0; f < 5; ++f) book.value("Amount", functions[f], funcs[f]);
    const Output out = book.run();
    const Table table = cells(out);
    // Stops before the three header lines are indexed if the computation failed and returned an
    // empty report.
    ASSERT_GT(table.size(), 3u);

    // Cells by "region|city|kind|function": a caption row, the kinds, the value captions, then the lines.
    std::map<std::string, Value> got;
    std::vector<std::string> kinds(out.width), funcs_of(out.width);
    std::string kind;
    for (std::size_t c = 1; c < out.width; ++c) {
        const std::string& top = table[1][c];
        // Total columns carry the function name in this line, after the six characters of "Total
        // ", and are filed under the kind "All".
        if (top.starts_with("Total ")) {
            kinds[c] = "All";
            funcs_of[c] = top.substr(6);
            continue;
        }
        // The kind stands over the first of its five value columns and the other four are blank,
        // so the last caption seen is carried along.
        if (!top.empty()) kind = top;
        kinds[c] = kind;
        funcs_of[c] = table[2][c];
    }
    std::string region;
    for (std::size_t r = 3; r < table.size(); ++r) {
        // Starts empty on each line, so region subtotals and the grand total are stored with an
        // empty city, as in "R3||K1|Sum". The region outlives the line, because a city line gets
        // it from the group line above.
        std::string city;
        if (out.kinds[r] == RowKind::GroupRow) region = table[r][0];
        if (out.kinds[r] == RowKind::PlainRow) city = table[r][0];
        if (out.kinds[r] == RowKind::GrandTotalRow) region = "All";
        for (std::size_t c = 1; c < out.width; ++c)
            got[region + "|" + city + "|" + kinds[c] + "|" + funcs_of[c]] = out.row(r)[c].value;
    }

    std::ifstream in(ORLITH_TESTS_DIR "/golden/pivot_oracle.txt");
    ASSERT_TRUE(in) << "golden/pivot_oracle.txt is missing";
    std::string line;
    std::size_t checked = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        // The loop ends at the last tab, so the field after it has to be added here. The size
        // check that follows makes the indexes 0 to 4 valid.
        fields.push_back(line.substr(from));
        ASSERT_EQ(fields.size(), 5u) << line;
        const auto cell = got.find(fields[0] + "|" + fields[1] + "|" + fields[2] + "|" + fields[3]);
        ASSERT_NE(cell, got.end()) << line;
        ASSERT_TRUE(cell->second.is_number()) << line;
        const double expect = std::stod(fields[4]);
        if (fields[3] == "Sum" || fields[3] == "Count") {
            EXPECT_EQ(cell->second.as_number(), expect) << line;
        } else {
            // The tolerance scales with the expected number, so it would shrink to zero, an exact
            // match, for an expected 0.
            EXPECT_NEAR(cell->second.as_number(), expect, std::abs(expect) * 1e-12) << line;
        }
        ++checked;
    }
    // Guards against a shortened result file, which would otherwise pass without comment. The
    // report has 35 city lines, 7 region lines and a total, 43 in all, times 4 kinds and their
    // total, times 5 functions: 43 × 5 × 5 = 1075.
    EXPECT_EQ(checked, 1075u);
}

}  // namespace
