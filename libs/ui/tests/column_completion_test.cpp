/*
 * Tests completing a cell entry from texts in the same column. completed() builds a one-column
 * sheet and asks column_completion for the full text to offer; the last test covers
 * completion_rest, which cuts that text down to the part after what was typed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/editor/column_completion.h"

using orlith_core::value::Value;
using orlith_model::workbook::Workbook;
using orlith_ui::editor::column_completion;

namespace {

// Column B holds `column` from row 1 down ("" is a blank, "#" a number); the entry
// is typed into row `row` (zero-based).
std::optional<std::string> completed(const std::vector<std::string>& column, std::uint32_t row, std::string typed) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < column.size(); ++r) {
        if (column[r] == "#") {
            sheet.set_value(r, 1, Value::number(7));
        } else if (!column[r].empty()) {
            sheet.set_value(r, 1, Value::from(column[r]));
        }
    }
    return column_completion(*book.sheet(0), row, 1, typed);
}

}  // namespace

TEST(ColumnCompletion, ExtendsTheTypedTextFromTheSameColumn) {
    using Want = std::optional<std::string>;
    struct Case {
        std::vector<std::string> column;
        std::uint32_t row;
        std::string typed;
        Want want;
    };
    // Matches may differ in case, and the nearest one's spelling is offered. Two different texts,
    // above, below or on both sides, cancel each other. A blank ends the search in its direction,
    // while a number is passed over. Nothing is offered for an empty, numeric or formula entry, or
    // when the text is already fully typed.
    const Case cases[] = {
        {{"Apple", "apple", ""}, 2, "ap", Want("apple")},
        {{"Apple", "APPLE", ""}, 2, "ap", Want("APPLE")},
        {{"Apple", "Apricot", ""}, 2, "ap", std::nullopt},
        {{"Apple", "", ""}, 2, "ap", std::nullopt},
        {{"Apple", "#", ""}, 2, "ap", Want("Apple")},
        {{"", "Apple"}, 0, "AP", Want("Apple")},
        {{"Apple", "", "Apricot"}, 1, "ap", std::nullopt},
        {{"Apple", ""}, 1, "apple", std::nullopt},
        {{"Pear", ""}, 1, "ap", std::nullopt},
        {{"Äpfel", ""}, 1, "äp", Want("Äpfel")},
        {{"-125", "12.50", ""}, 2, "-12", std::nullopt},
        {{"12.50", ""}, 1, "12.5", std::nullopt},
        {{"=A1+1", ""}, 1, "=A", std::nullopt},
        {{"x", ""}, 1, "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(completed(c.column, c.row, c.typed), c.want) << c.typed;
}

TEST(ColumnCompletion, ReadsAtMostFiveThousandRowsEachWay) {
    // Numbers fill the column because a blank would end the search early. From row 5001 the text
    // in row 0 is 5001 rows away and out of reach; from row 5000 it is exactly at the limit and
    // still found.
    std::vector<std::string> column(5002, "#");
    column[0] = "Apple";
    EXPECT_EQ(completed(column, 5001, "ap"), std::nullopt);
    EXPECT_EQ(completed(column, 5000, "ap"), "Apple");
}

TEST(CompletionRest, IsWhatFollowsTheTypedCharacters) {
    struct Case {
        const char* completion;
        const char* typed;
        std::optional<std::string_view> rest;
    };
    // The typed text is counted, not compared: "に" takes off "日" although they differ. A fully
    // typed completion leaves an empty rest, but typing more than the completion holds gives
    // nullopt.
    const Case cases[] = {
        {"Apple", "ap", "ple"},
        {"日本語", "に", "本語"},
        {"Apple", "apple", ""},
        {"Ap", "app", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::editor::completion_rest(c.completion, c.typed), c.rest) << c.completion << " " << c.typed;
}
