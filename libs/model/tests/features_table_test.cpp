#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_model/features/table.h"

namespace orlith_model::features {
namespace {

Table table_with_columns(std::vector<std::string> names) {
    Table table;
    for (auto& name : names) {
        TableColumn column;
        column.name = std::move(name);
        table.columns.push_back(std::move(column));
    }
    return table;
}

TEST(TableColumnIndex, MatchesNamesIgnoringAsciiCaseOnly) {
    const Table table = table_with_columns({"Region", "Sales", "é", "", "Sales"});
    struct Case {
        const char* name;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {"Sales", 1},
        {"sales", 1},
        {"SALES", 1},
        {"Sales ", std::nullopt},
        {" Sales", std::nullopt},
        {"Sale", std::nullopt},
        {"é", 2},
        {"É", std::nullopt},
        {"", 3},
        {"Missing", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(table.column_index(c.name), c.index) << '"' << c.name << '"';
}

TEST(TableColumnIndex, NothingInATableWithoutColumns) { EXPECT_EQ(Table{}.column_index(""), std::nullopt); }

}  // namespace
}  // namespace orlith_model::features
