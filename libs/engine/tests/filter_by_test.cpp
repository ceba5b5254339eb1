/*
 * Checks which rows a column filter hides, and which values its list offers. Most cases send
 * data.filterBy through a session, where the criterion is stored in the sheet's autofilter and
 * then applied to the rows; others set the autofilter on a workbook and call apply_filter or
 * filter_values directly. Hidden rows are compared as a list of row numbers counted from 1, while
 * the model's own indices count from 0. The last test compares a filter over many rows with
 * filters over one row each.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/cmd/data.h"

namespace {

namespace data = orlith_engine::cmd::data;
using nlohmann::json;
using orlith_core::value::CellError;
using orlith_engine::Session;
using orlith_engine::testing::column;
using orlith_engine::testing::exec;
using orlith_engine::testing::hidden_rows;
using orlith_engine::testing::range;
using orlith_engine::testing::session_at;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;
using orlith_model::features::FilterCriterion;
using orlith_model::workbook::Workbook;

// Row numbers in column A, "Head" and `cells` from B1 down; B's cells take `format`.
Workbook over_b(const std::vector<std::string>& cells, const char* format = nullptr) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    std::vector<std::string> ids{"Id"};
    std::vector<std::string> b{"Head"};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The first cell lands in B2, so its id is 2; a filter on column A can then pick a row by
        // its number.
        ids.push_back(std::to_string(i + 2));
        b.push_back(cells[i]);
    }
    column(sheet, "A1", ids);
    column(sheet, "B1", b);
    if (format) {
        orlith_model::style::Style style;
        style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(format));
        const auto id = book.styles.intern(style);
        // Rows count from zero here, so starting at 1 leaves the heading unformatted.
        for (std::uint32_t row = 1; row <= cells.size(); ++row) sheet.set_style(row, 1, id);
    }
    return book;
}

TEST(FilterBy, KeepsTheRowsTheCriterionAccepts) {
    // These fill rows 2 to 7, with North in row 5 and the blank in row 6, which is how the hidden
    // lists below are to be read.
    const std::vector<std::string> regions{"East", "east", "WEST", "North", "", "West"};
    const std::vector<std::string> tens{"5", "10", "15", "20", "25"};
    // Top and bottom keep by threshold: the third largest of these is 7, so 9, 9 and 7 stay and
    // rows 2 and 6 are hidden. The third smallest is also 7, which hides only the two nines.
    const std::vector<std::string> ranked{"5", "9", "9", "7", "1"};
    std::vector<std::string> twenty_five;
    // Counting down puts the largest values first: ten percent of 25 is 2.5, rounded up to 3, so
    // rows 2 to 4 stay.
    for (int n = 25; n >= 1; --n) twenty_five.push_back(std::to_string(n));
    // The average is taken over numbers only: 1, 2, 3 and 10 give 4, so the text does not count
    // and is hidden either way. A count given as text falls back to 10, more than the five numbers
    // there are, so nothing is hidden.
    const struct {
        const char* what;
        std::vector<std::string> cells;
        json params;
        const char* hidden;
        const char* format = nullptr;
    } cases[] = {
        {"values in any case; blanks hidden", regions, {{"column", "B"}, {"values", {"East", "West"}}}, "5,6"},
        {"values with blanks", regions, {{"column", "B"}, {"values", {"East", "West"}}, {"blanks", true}}, "5"},
        {"a non-boolean blanks is absent", regions, {{"column", "B"}, {"values", {"East"}}, {"blanks", 1}}, "4,5,6,7"},
        {"no values hide every cell but blanks", regions, {{"column", "B"}, {"values", json::array()}, {"blanks", true}},
         "2,3,4,5,7"},
        {"a number matches its value's text", {"10", "11"}, {{"column", "B"}, {"values", {10}}}, "3", "0.00"},
        {"or its shown text", {"10", "11"}, {{"column", "B"}, {"values", {"11.00"}}}, "2", "0.00"},
        {"both conditions", tens,
         {{"column", "B"}, {"custom", {{"op", ">="}, {"value", "10"}, {"op2", "<="}, {"value2", "20"}}}}, "2,6"},
        {"either condition", tens,
         {{"column", "B"},
          {"custom", {{"op", ">="}, {"value", "20"}, {"op2", "<="}, {"value2", "5"}, {"and", false}}}},
         "3,4"},
        {"the operator defaults to =", regions, {{"column", "B"}, {"custom", {{"value", "east"}}}}, "4,5,6,7"},
        {"<> with no operand keeps every non-empty cell", regions, {{"column", "B"}, {"custom", {{"op", "<>"}}}}, "6"},
        {"an unknown operator keeps every row", regions, {{"column", "B"}, {"custom", {{"op", "like"}}}}, ""},
        {"top 3 keeps every tie", ranked, {{"column", "B"}, {"top", {{"count", 3}}}}, "2,6"},
        {"top 3 of three nines", {"9", "9", "9", "1"}, {{"column", "B"}, {"top", {{"count", 3}}}}, "5"},
        {"bottom 3", ranked, {{"column", "B"}, {"top", {{"count", 3}, {"bottom", true}}}}, "3,4"},
        {"top 0 keeps what top 1 keeps", ranked, {{"column", "B"}, {"top", {{"count", 0}}}}, "2,5,6"},
        {"top 10 percent of 25 is three", twenty_five, {{"column", "B"}, {"top", {{"count", 10}, {"percent", true}}}},
         "5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26"},
        {"a count past the numbers keeps them all", ranked,
         {{"column", "B"}, {"top", {{"count", 4294967295u}, {"percent", true}}}}, ""},
        {"an odd count means 10", ranked, {{"column", "B"}, {"top", {{"count", "3"}}}}, ""},
        {"below the average, texts hidden", {"1", "2", "3", "10", "x"}, {{"column", "B"}, {"aboveAverage", false}},
         "5,6"},
        {"above the average", {"1", "2", "3", "10", "x"}, {{"column", "B"}, {"aboveAverage", true}}, "2,3,4,6"},
        {"offset 0 is the filter's first column", regions, {{"column", 0}, {"values", {"3"}}}, "2,4,5,6,7"},
        {"clear wins over values", regions, {{"column", "B"}, {"clear", true}, {"values", {"x"}}}, ""},
    };
    for (const auto& c : cases) {
        Session session = session_at(over_b(c.cells, c.format), "A1");
        const std::string result = exec(session, "data.filterBy", c.params);
        // A successful reply starts with this key and a failed one with "error: ". The assertion
        // stops the test because the hidden rows mean nothing if the command was refused.
        ASSERT_EQ(result.rfind("{\"hiddenRows\"", 0), 0u) << c.what << ": " << result;
        EXPECT_EQ(hidden_rows(sheet_at(session)), c.hidden) << c.what;
    }
}

TEST(FilterBy, CriteriaReplaceAndRemovePerColumn) {
    Workbook book = over_b({"East", "West", "East", "North"});
    // Index 40 is row 41, outside the filter's range, so it must stay hidden through every step
    // below.
    book.sheet_mut(0)->rows.make_mut()[40].hidden = true;  // hidden by hand, below the data
    Session session = session_at(std::move(book), "B3");
    // East hides rows 3 and 5; the reply counts all hidden rows of the sheet, so row 41 makes it
    // 3.
    EXPECT_EQ(exec(session, "data.filterBy", {{"column", "B"}, {"values", {"East"}}}), R"({"hiddenRows":3})");
    // A row must pass the criteria of both columns: B hides 3 and 5, A hides 4 and 5, and row 41
    // brings the count to 4.
    EXPECT_EQ(exec(session, "data.filterBy", {{"column", "A"}, {"values", {"2", "3"}}}), R"({"hiddenRows":4})");
    EXPECT_EQ(hidden_rows(sheet_at(session)), "3,4,5,41");
    // The same column again: replaced, and evaluated last.
    EXPECT_EQ(exec(session, "data.filterBy", {{"column", "$b"}, {"values", {"West"}}}), R"({"hiddenRows":4})");
    const auto& criteria = sheet_at(session).autofilter->criteria;
    ASSERT_EQ(criteria.size(), 2u);
    // The first member is the column's offset within the filter range. Column A now leads because
    // replacing B's criterion removed the old entry and added the new one at the end.
    EXPECT_EQ(criteria[0].first, 0u);
    EXPECT_EQ(criteria[1].first, 1u);
    // A column with no criterion removes that column's entry; A's remains and still hides rows 4
    // and 5.
    EXPECT_EQ(exec(session, "data.filterBy", {{"column", "B"}}), R"({"hiddenRows":3})");
    EXPECT_EQ(hidden_rows(sheet_at(session)), "4,5,41");
    EXPECT_EQ(sheet_at(session).autofilter->criteria.size(), 1u);
}

TEST(FilterBy, CreatesTheFilterAsOneStep) {
    Session session = session_at(over_b({"East", "West"}), "A2");
    // Clearing the journal after the setup makes the size checked below count this command alone.
    session.journal.clear();
    EXPECT_EQ(exec(session, "data.filterBy", {{"column", "B"}, {"values", {"East"}}, {"range", "A1:A2"}}),
              R"({"hiddenRows":1})");
    EXPECT_EQ(sheet_at(session).autofilter->range.a1(), "A1:B3") << "its own range is not passed on";
    EXPECT_EQ(session.journal.size(), 1u);
    ASSERT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Filter Column");
    // Creating the filter and hiding the rows form one undo step, so a single undo must take back
    // both.
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Filter Column"})");
    EXPECT_FALSE(sheet_at(session).autofilter.has_value());
    EXPECT_EQ(hidden_rows(sheet_at(session)), "");
}

TEST(FilterBy, RefusalsChangeNothing) {
    // Two kinds of refusal are told apart: a value that names no column, such as a cell address, a
    // negative or a fraction, is reported as missing, while a well-formed column beyond A:B is
    // outside the range. The largest 32-bit offset must also be refused and not wrap round to a
    // valid column.
    const struct {
        json params;
        const char* message;
    } cases[] = {
        {{{"values", {"x"}}}, "invalid parameters for `data.filterBy`: missing `column`"},
        {{{"column", "B2"}}, "invalid parameters for `data.filterBy`: missing `column`"},
        {{{"column", -1}}, "invalid parameters for `data.filterBy`: missing `column`"},
        {{{"column", 1.5}}, "invalid parameters for `data.filterBy`: missing `column`"},
        {{{"column", "D"}}, "invalid parameters for `data.filterBy`: column outside the filter range"},
        {{{"column", 2}}, "invalid parameters for `data.filterBy`: column outside the filter range"},
        {{{"column", 4294967295u}}, "invalid parameters for `data.filterBy`: column outside the filter range"},
    };
    for (const auto& c : cases) {
        Session session = session_at(over_b({"East", "West"}), "A1");
        const auto before = session.active_doc()->wb;
        EXPECT_EQ(exec(session, "data.filterBy", c.params), std::string("error: ") + c.message) << c.params.dump();
        // Comparing the handles is stricter than comparing contents: a refused command must not
        // even have replaced the workbook with an equal copy.
        EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before)) << c.params.dump();
        EXPECT_TRUE(session.active_doc()->undo.empty());
    }
}

TEST(ApplyFilter, KindsThatOnlyArriveWithAFile) {
    using orlith_model::style::Color;
    // B2:B5: red fill, blue font, plain, plain; row 5 hidden before the filter runs.
    const auto build = [](FilterCriterion criterion) {
        Workbook book = over_b({"a", "b", "c", "d"});
        auto& sheet = *book.sheet_mut(0);
        orlith_model::style::Style red;
        red.fill.fg = Color::Rgb(0xFF0000);
        orlith_model::style::Style blue;
        blue.font.color = Color::Theme(4, -250);
        sheet.set_style(1, 1, book.styles.intern(red));
        sheet.set_style(2, 1, book.styles.intern(blue));
        // Index 4 is row 5. It shows whether a criterion decides the row again or leaves its
        // earlier state alone.
        sheet.rows.make_mut()[4].hidden = true;
        // The criterion's 1 is an offset from column A, so it applies to B.
        sheet.autofilter = orlith_model::features::AutoFilter{range("A1:B5"), {{1, std::move(criterion)}}};
        return book;
    };
    // Colours match only as a whole: the same theme colour with another tint hides all four rows.
    // The icon criterion is not evaluated, so row 5 stays hidden and no other row joins it.
    const struct {
        const char* what;
        FilterCriterion criterion;
        const char* hidden;
    } cases[] = {
        {"fill colour", FilterCriterion::FillColor{Color::Rgb(0xFF0000)}, "3,4,5"},
        {"font colour, tint and all", FilterCriterion::FontColor{Color::Theme(4, -250)}, "2,4,5"},
        {"another tint", FilterCriterion::FontColor{Color::Theme(4, 0)}, "2,3,4,5"},
        {"icons keep rows as they were", FilterCriterion::Icon{"3Arrows", 1}, "5"},
    };
    for (const auto& c : cases) {
        Workbook book = build(c.criterion);
        data::apply_filter(book, 0);
        EXPECT_EQ(hidden_rows(*book.sheet(0)), c.hidden) << c.what;
    }
}

TEST(FilterValues, DistinctShownTextsInListOrder) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    const Value cells[] = {Value::from("Head"), Value::number(3), Value::from("b"), Value::from("A"),
                           Value::boolean(true), Value{}, Value::error(CellError::NA), Value::from("a"),
                           Value::number(3)};
    for (std::uint32_t row = 0; row < std::size(cells); ++row) sheet.set_value(row, 2, cells[row]);
    sheet.autofilter = orlith_model::features::AutoFilter{range("B1:C9"), {}};
    using Items = std::vector<std::pair<std::string, bool>>;
    // Numbers come first, then texts, booleans, errors and blanks. The two 3s merge into one
    // entry, but "A" and "a" stay separate because the texts differ.
    EXPECT_EQ(data::filter_values(book, 0, 2),
              (Items{{"3", true}, {"A", true}, {"a", true}, {"b", true}, {"TRUE", true}, {"#N/A", true},
                     {"(Blanks)", true}}));
    // The filter starts at column B, so offset 1 here is the same column C that filter_values
    // receives as sheet column 2. Matching ignores case, so the one value "a" ticks both
    // spellings.
    sheet.autofilter->criteria = {{1, FilterCriterion::Values{{"a"}, false}}};
    EXPECT_EQ(data::filter_values(book, 0, 2),
              (Items{{"3", false}, {"A", true}, {"a", true}, {"b", false}, {"TRUE", false}, {"#N/A", false},
                     {"(Blanks)", false}}));
    EXPECT_TRUE(data::filter_values(book, 1, 2).empty());
    // Without a filter there is nothing to list, just as for the sheet index that does not exist.
    sheet.autofilter.reset();
    EXPECT_TRUE(data::filter_values(book, 0, 2).empty());
}

// Random cells under formats that show equal values apart, formulas shown in
// place of values on some sheets, rows without a cell under a row format, and
// rows hidden beforehand: each row's
// decision among all the rows, where a value under one style is formatted
// once, is the decision the row gets alone.
TEST(ApplyFilter, RowsAmongManyDecideAsAlone) {
    const char* const formats[] = {"General", "0.00", "0%", "@", "\"n\"0;\"m\"0", "yyyy-mm-dd", "0;-0;\"zero\""};
    // Zero and negative zero compare equal although their bits differ, and 1 and 1.004 look alike
    // under "0.00" but not under General; such pairs would expose a formatted text reused for the
    // wrong value.
    const Value pool[] = {Value::number(1),    Value::number(1.004), Value::number(-0.0), Value::number(0),
                          Value::number(0.5),  Value::number(45000), Value::from("a"),    Value::from("A"),
                          Value::from("1"),    Value::from("b c"),   Value::boolean(true),
                          Value::error(CellError::NA), Value{}};
    // Many of these are shown forms, such as "100%" for 1 under "0%", and "A1" can match a formula
    // when the sheet shows formulas.
    const char* const texts[] = {"1", "1.00", "100%", "a", "B C", "TRUE", "#N/A", "n1", "m0", "0", "zero", "-0", "A1"};
    const char* const ops[] = {"=", "<>", ">", "<=", "beginsWith", "contains", "notContains"};
    constexpr std::uint32_t ROWS = 90;
    // A fixed seed repeats the same cases on each run with one standard library; the
    // distribution's results may differ between libraries.
    std::mt19937 random(221);
    // n must be at least 1, since n - 1 would wrap round for zero.
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (int trial = 0; trial < 24; ++trial) {
        Workbook book = Workbook::make();
        auto& sheet = *book.sheet_mut(0);
        std::vector<orlith_model::style::StyleId> styles;
        for (const char* format : formats) {
            orlith_model::style::Style style;
            style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(format));
            styles.push_back(book.styles.intern(style));
        }
        sheet.set_value(0, 1, Value::from("Head"));
        for (std::uint32_t row = 1; row <= ROWS; ++row) {
            const Value& value = pool[pick(std::size(pool))];
            const auto style = styles[pick(styles.size())];
            // No cell at all, shown under its row's format when the row has one.
            if (pick(7) == 0) {
                if (pick(2) == 0) sheet.rows.make_mut()[row].style = style;
                continue;
            }
            orlith_model::cell::FormulaRef formula;
            if (pick(6) == 0) formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("A1"));
            sheet.set_cell(row, 1, {value, std::move(formula), style});
            // Only rows with a cell get here, because the branch for missing cells has already
            // moved on.
            if (pick(8) == 0) sheet.rows.make_mut()[row].hidden = true;
        }
        // Every third trial shows formulas, and those trials alternate between even and odd, so
        // both kinds of criterion below meet both settings.
        sheet.show_formulas = trial % 3 == 0;
        FilterCriterion criterion = FilterCriterion::Values{};
        // Both kinds decide a row from its own cell. Top and average criteria depend on the other
        // rows, so they could not be compared with a row filtered alone.
        if (trial % 2 == 0) {
            FilterCriterion::Values values;
            for (int n = 0; n < 3; ++n) values.values.emplace_back(texts[pick(std::size(texts))]);
            values.blanks = pick(2) == 0;
            criterion = values;
        } else {
            FilterCriterion::Custom custom;
            const auto condition = [&] {
                return FilterCriterion::Condition{ops[pick(std::size(ops))], texts[pick(std::size(texts))]};
            };
            custom.a = condition();
            if (pick(2) == 0) custom.b = condition();
            custom.and_ = pick(2) == 0;
            criterion = custom;
        }
        const auto filtered = [&](std::uint32_t first, std::uint32_t last) {
            // Each run works on its own copy, so rows hidden by one run do not carry over into the
            // next.
            Workbook copy = book;
            // The range starts one row early because its first row is the heading. For a single
            // row, the row above plays that part, whatever it holds. The range covers only column
            // B, hence offset 0.
            copy.sheet_mut(0)->autofilter =
                orlith_model::features::AutoFilter{{{first - 1, 1}, {last, 1}}, {{0, criterion}}};
            data::apply_filter(copy, 0);
            return copy;
        };
        const Workbook all = filtered(1, ROWS);
        // With only one row in the range, no text formatted for another row can be reused, so the
        // single result is the reference for the same row among all 90.
        for (std::uint32_t row = 1; row <= ROWS; ++row)
            EXPECT_EQ(all.sheet(0)->is_row_hidden(row), filtered(row, row).sheet(0)->is_row_hidden(row))
                << "trial " << trial << ", row " << row + 1;
    }
}

}  // namespace
