/*
 * Checks that a table's total row stays out of filtering: it is not hidden, it does not count as a
 * value to match, rank or average, and its sum follows the rows left showing. Both tests start
 * from a sales table whose total row is switched on by command, then either filter by command or
 * read the list of filter values straight from the workbook. The AutoFilter range is varied to end
 * above, on or below the total row.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/cmd/data.h"
#include "table_fixture.h"

namespace {

namespace data = orlith_engine::cmd::data;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::exec;
using orlith_engine::testing::hidden_rows;
using orlith_engine::testing::range;
using orlith_engine::testing::sales_book;
using orlith_engine::testing::session_at;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;

// The table Sales (A1:C10: North in the even rows with 2, 4 … 10, South in the
// odd ones with 3 … 9) with its total row 11, "Total" in A11 and the sum of
// Amount in C11, and an AutoFilter over `filter_range` when one is given.
Session sales_with_totals(const char* filter_range) {
    Session session = session_at(sales_book(), "B2");
    EXPECT_EQ(exec(session, "table.totalRow", {{"on", true}}), "null");
    if (filter_range != nullptr) {
        auto& wb = session.active_doc()->wb;
        // The filter is set on the model directly, so that its range is exactly the one named,
        // even where it takes in row 11 or the row below it.
        wb.make_mut().sheet_mut(0)->autofilter = orlith_model::features::AutoFilter{range(filter_range), {}};
    }
    return session;
}

TEST(FilterTotals, TheTotalRowIsNeverFilteredAndSumsTheShownRows) {
    const struct {
        const char* what;
        const char* filter_range;  // none: the filter is made by the command
        json params;
        const char* hidden;
        double total;
    } cases[] = {
        {"made inside the table", nullptr, {{"column", "A"}, {"values", {"North"}}}, "3,5,7,9", 30},
        {"over the whole table", "A1:C11", {{"column", "A"}, {"values", {"North"}}}, "3,5,7,9", 30},
        {"the total is no value to keep", "A1:C11", {{"column", "A"}, {"values", {"Total"}}},
         "2,3,4,5,6,7,8,9,10", 0},
        {"the total is not the top value", "A1:C11", {{"column", "C"}, {"top", {{"count", 1}}}},
         "2,3,4,5,6,7,8,9", 10},
        {"nor in the average", "A1:C11", {{"column", "C"}, {"aboveAverage", true}}, "2,3,4,5,6", 34},
        {"a filter reaching below the total", "A1:C12", {{"column", "A"}, {"values", {"South"}}}, "2,4,6,8,10,12",
         24},
    };
    for (const auto& c : cases) {
        Session session = sales_with_totals(c.filter_range);
        // A search anchored at position 0 asks whether the result starts with hiddenRows, which
        // also rules out an error text.
        EXPECT_NE(exec(session, "data.filterBy", c.params).rfind("{\"hiddenRows\"", 0), std::string::npos) << c.what;
        EXPECT_EQ(hidden_rows(sheet_at(session)), c.hidden) << c.what;
        EXPECT_EQ(sheet_at(session).value(10, 0), Value::from("Total")) << c.what;
        // In the average case the nine amounts add up to 54, so the average is 6 and rows 7 to 10
        // stay, with a sum of 34. Counting the total as a tenth value would raise the average to
        // 10.8 and hide them.
        EXPECT_EQ(sheet_at(session).value(10, 2), Value::number(c.total)) << c.what;
    }
}

TEST(FilterTotals, TheTotalIsNoValueOfTheList) {
    using Items = std::vector<std::pair<std::string, bool>>;
    for (const char* filter_range : {"A1:C10", "A1:C11"}) {
        Session session = sales_with_totals(filter_range);
        const auto& wb = *session.active_doc()->wb;
        EXPECT_EQ(data::filter_values(wb, 0, 0), (Items{{"North", true}, {"South", true}})) << filter_range;
        // Rows 2 to 10 give nine amounts; the total of 54 would show up as a tenth.
        EXPECT_EQ(data::filter_values(wb, 0, 2).size(), 9u) << filter_range;
    }
}

}  // namespace
