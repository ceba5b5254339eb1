/*
 * Checks what is left of validation rules when cells are cut out of their ranges, and how their
 * formulas follow. `remove_validation_cells` edits the list of rules in place, and
 * `move_rule_formula` shifts one formula from an old anchor cell to a new one.
 */
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_engine/cmd/data.h"
#include "sheet_fixture.h"

namespace {

namespace data = orlith_engine::cmd::data;
using orlith_engine::testing::range;

TEST(ValidationRules, CutsLeaveThePiecesInOrderAndDropEmptiedRules) {
    std::vector<orlith_model::features::Validation> column(1);
    column[0].ranges = {range("A1:A10")};
    data::remove_validation_cells(column, {range("A4:A5")});
    EXPECT_EQ(column[0].ranges, (std::vector{range("A1:A3"), range("A6:A10")}));

    std::vector<orlith_model::features::Validation> rules(2);
    rules[0].ranges = {range("A1:F6")};
    rules[1].ranges = {range("C3:D4")};
    data::remove_validation_cells(rules, {range("C3:D4")});
    ASSERT_EQ(rules.size(), 1u);
    // The bands above and below the cut come first at full width, then the left and right pieces,
    // only as tall as the cut. The second rule lay wholly inside the cut, so it has left the list.
    EXPECT_EQ(rules[0].ranges, (std::vector{range("A1:F2"), range("A5:F6"), range("A3:B4"), range("E3:F4")}));
}

TEST(ValidationRules, ARuleThatLosesItsAnchorKeepsReadingTheSameCells) {
    std::vector<orlith_model::features::Validation> rules(2);
    rules[0].ranges = {range("A1:A10")};
    rules[0].f1 = "B1>0";
    rules[0].f2 = "=$C$1+c1";
    rules[1].ranges = {range("D1:D10")};
    rules[1].f1 = "e1 > 0";
    rules[1].f2 = "sum(";
    // The first rule's anchor goes from A1 to A2, so `B1` and `c1` move down a row while `$C$1`
    // stays. The second loses D5 but keeps its anchor D1, so its text stays, lower case included.
    data::remove_validation_cells(rules, {range("A1:B1"), range("D5")});
    EXPECT_EQ(rules[0].ranges, std::vector{range("A2:A10")});
    EXPECT_EQ(rules[0].f1, "B2>0");
    EXPECT_EQ(rules[0].f2, "=$C$1+C2");
    EXPECT_EQ(rules[1].f1, "e1 > 0");
    EXPECT_EQ(rules[1].f2, "sum(");
}

TEST(ValidationRules, MovedRuleFormulasKeepTheirTextWhenNothingChanges) {
    struct Case {
        std::string_view text;
        std::string_view to;
        std::string_view moved;
    };
    // From row 0, column 0 to A3 is two rows down, so `B1` becomes `B3`. The incomplete `=sum(`
    // comes back as it was.
    const Case cases[] = {
        {"B1", "A3", "B3"}, {"=B1", "A3", "=B3"}, {"$B$1", "A3", "$B$1"}, {"b1 + 1", "A1", "b1 + 1"},
        {"=sum(", "A3", "=sum("},
    };
    for (const Case& c : cases) {
        const auto to = orlith_engine::testing::cell(c.to);
        EXPECT_EQ(data::move_rule_formula(c.text, 0, 0, to.row, to.col), c.moved) << c.text;
    }
}

}  // namespace
