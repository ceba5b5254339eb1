#include <gtest/gtest.h>

#include <string>

#include "orlith_core/cell_budget.h"
#include "orlith_core/cell_text.h"

namespace {

using orlith_core::CellBudget;
namespace cell_text = orlith_core::cell_text;

TEST(CellText, CutsToTheFirst32767Characters) {
    const std::string euro = "\xE2\x82\xAC";
    std::string many_euros;
    for (int i = 0; i < 32'768; ++i) many_euros += euro;
    const struct {
        const char* name;
        std::string text;
        std::size_t kept_bytes;
    } cases[] = {
        {"at the limit", std::string(32'767, 'a'), 32'767},
        {"one over", std::string(32'768, 'a'), 32'767},
        {"short in characters, long in bytes", many_euros.substr(0, 32'767 * 3), 32'767 * 3},
        {"multi-byte characters kept whole", many_euros, 32'767 * 3},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(cell_text::cut(text), c.kept_bytes != c.text.size()) << c.name;
        EXPECT_EQ(text.size(), c.kept_bytes) << c.name;

        auto value = orlith_core::value::Value::from(c.text);
        EXPECT_EQ(cell_text::cut(value), c.kept_bytes != c.text.size()) << c.name;
        EXPECT_EQ(value.as_text().view().size(), c.kept_bytes) << c.name;
    }
    auto number = orlith_core::value::Value::number(1);
    EXPECT_FALSE(cell_text::cut(number));
}

TEST(CellBudget, RefusesTheCellThatWouldPassTheBytesAndCountsNothingForIt) {
    CellBudget budget(CellBudget::FORMULA_CELL_BYTES + 2 * CellBudget::CELL_BYTES);
    EXPECT_TRUE(budget.take(true));
    EXPECT_FALSE(budget.take(true));
    EXPECT_TRUE(budget.take());
    EXPECT_TRUE(budget.take());
    EXPECT_FALSE(budget.take());
    EXPECT_EQ(budget.cells(), 3u);
    EXPECT_EQ(budget.refusal(), "This workbook is too large to open on this computer: it holds more than 3 cells.");

    CellBudget many(CellBudget::CELL_BYTES * 1'500'000);
    EXPECT_FALSE(many.take_many(1'500'001));
    EXPECT_FALSE(many.take_many(~std::uint64_t{0}));
    EXPECT_TRUE(many.take_many(1'500'000));
    EXPECT_EQ(many.refusal(), "This workbook is too large to open on this computer: it holds more than 1,500,000 cells.");
}

}  // namespace
