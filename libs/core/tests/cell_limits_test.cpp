/*
 * Pins two limits on cells: how many characters one text may keep, and how many bytes a workbook's
 * cells may take in total. The text tests run the same cases through a plain string and through a
 * Value, since cut changes either one in place and tells whether it removed anything. The budget
 * tests build a CellBudget of an exact size, take cells from it in a fixed order and read its
 * count and refusal message, so each expectation depends on the takes before it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orlith_core/cell_budget.h"
#include "orlith_core/cell_text.h"

namespace {

using orlith_core::CellBudget;
namespace cell_text = orlith_core::cell_text;

TEST(CellText, CutsToTheFirst32767Characters) {
    // The euro sign is three bytes in UTF-8, so 32,767 of them fill 98,301 bytes and are still
    // within the limit: characters are counted, not bytes.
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
        // A fresh copy for each case, because cut shortens its argument and c.text is needed again
        // below.
        std::string text = c.text;
        EXPECT_EQ(cell_text::cut(text), c.kept_bytes != c.text.size()) << c.name;
        EXPECT_EQ(text.size(), c.kept_bytes) << c.name;

        auto value = orlith_core::value::Value::from(c.text);
        EXPECT_EQ(cell_text::cut(value), c.kept_bytes != c.text.size()) << c.name;
        EXPECT_EQ(value.as_text().view().size(), c.kept_bytes) << c.name;
    }
    // A value that is not text has nothing to cut and reports no change.
    auto number = orlith_core::value::Value::number(1);
    EXPECT_FALSE(cell_text::cut(number));
}

TEST(CellBudget, RefusesTheCellThatWouldPassTheBytesAndCountsNothingForIt) {
    static_assert(CellBudget::FORMULA_CELL_BYTES > CellBudget::CELL_BYTES);
    // Room for one formula cell and one plain cell. After the first take only CELL_BYTES remain,
    // too few for a second formula cell but exactly enough for a plain one. The plain take
    // succeeds only because the refused one left the remainder untouched.
    CellBudget budget(CellBudget::FORMULA_CELL_BYTES + CellBudget::CELL_BYTES);
    EXPECT_TRUE(budget.take(true));
    EXPECT_FALSE(budget.take(true));
    EXPECT_TRUE(budget.take());
    EXPECT_FALSE(budget.take());
    EXPECT_EQ(budget.cells(), 2u);
    EXPECT_EQ(budget.refusal(),
              "This workbook is too large to open on this computer: it holds more than 2 cells, past its opening "
              "budget of 1 MB. To open it, set ORLITH_OPEN_BUDGET_MB to a larger number of megabytes and start "
              "Plenara Zarara again.");

    // A bulk take is all or nothing: one cell too many is refused whole, and the exact number
    // still fits afterwards. The largest 64-bit count must be refused too, though multiplying it
    // by the cell size would wrap to a smaller number.
    CellBudget many(CellBudget::CELL_BYTES * 1'500'000);
    EXPECT_FALSE(many.take_many(1'500'001));
    EXPECT_FALSE(many.take_many(~std::uint64_t{0}));
    EXPECT_TRUE(many.take_many(1'500'000));
    EXPECT_EQ(many.refusal(),
              "This workbook is too large to open on this computer: it holds more than 1,500,000 cells, past its "
              "opening budget of 172 MB. To open it, set ORLITH_OPEN_BUDGET_MB to a larger number of megabytes and "
              "start Plenara Zarara again.");
}

TEST(CellBudget, WhatACellHoldsAloneCountsOnTopOfItsFixedPart) {
    const std::uint64_t formula = CellBudget::FORMULA_CELL_BYTES + CellBudget::formula_cost(8'000);
    // Once the formula cell is taken, CELL_BYTES plus 40,000 remain, so 40,001 extra bytes fail by
    // one and 40,000 fill the budget exactly.
    CellBudget budget(formula + CellBudget::CELL_BYTES + 40'000);
    EXPECT_TRUE(budget.take(true, CellBudget::formula_cost(8'000)));
    EXPECT_FALSE(budget.take(false, 40'001));
    EXPECT_TRUE(budget.take(false, 40'000));
    EXPECT_FALSE(budget.take(false, ~std::uint64_t{0}));
    EXPECT_EQ(budget.cells(), 2u);
}

// The charge for formula text stands for the time their reading takes as much as for
// memory: a refusal where it is most of the charge says so.
TEST(CellBudget, ARefusalTheFormulaTextBringsAboutNamesTheFormulas) {
    const std::uint64_t text = CellBudget::formula_cost(8'000);
    const std::string formulas = "This workbook holds formulas too long to open here in reasonable time; the formulas "
                                 "of its first 1 cells take past its opening budget of 1 MB.";
    const std::string memory = "This workbook is too large to open on this computer: it holds more than 1 cells, "
                               "past its opening budget of 1 MB.";
    const struct {
        const char* what;
        std::uint64_t held;     // by the second cell, a formula cell
        std::uint64_t charge;   // for its formula's text
        std::string expected;   // how the refusal starts
    } cases[] = {
        {"the second formula's text", 0, text, formulas},
        {"the first formula's text leaves no room for a cell's own text", 2 * CellBudget::CELL_BYTES, 0, formulas},
        {"a cell's own text larger than the formulas'", 2 * text, 0, memory},
    };
    for (const auto& c : cases) {
        // The first cell leaves FORMULA_CELL_BYTES + CELL_BYTES, and each case's second cell asks
        // for more. In the last case formula text accounts for one text charge against two held by
        // the cell itself, so it is not the larger part and the message speaks of size.
        CellBudget budget(CellBudget::FORMULA_CELL_BYTES * 2 + text + CellBudget::CELL_BYTES);
        ASSERT_TRUE(budget.take(true, 0, text)) << c.what;
        EXPECT_FALSE(budget.take(true, c.held, c.charge)) << c.what;
        EXPECT_TRUE(budget.refusal().starts_with(c.expected)) << c.what << ": " << budget.refusal();
        EXPECT_TRUE(budget.refusal().ends_with(" To open it, set ORLITH_OPEN_BUDGET_MB to a larger number of megabytes "
                                               "and start Plenara Zarara again."))
            << c.what;
    }
}

// The expected sizes follow 64 MiB plus 400 times the file, raised to at least 1 GiB and then
// capped by the memory share. A 3 MiB file gives 64 + 1,200 = 1,264 MiB, above the floor; a 1 MiB
// file gives 464 and gets the floor.
TEST(CellBudget, OpeningBudgetGrowsWithTheFileBetweenAFloorAndHalfTheMemory) {
    constexpr std::uint64_t MIB = CellBudget::MIB;
    constexpr std::uint64_t GIB = 1024 * MIB;
    constexpr std::uint64_t TOP = ~std::uint64_t{0};
    const struct {
        const char* what;
        std::uint64_t file_bytes;
        // Already the cap itself: open_bytes does not halve it again.
        std::uint64_t memory_share;
        std::optional<std::uint64_t> override_mb;
        std::uint64_t expected;
    } cases[] = {
        {"an empty file gets the floor", 0, 16 * GIB, std::nullopt, GIB},
        {"a 1 MB file still gets the floor", MIB, 16 * GIB, std::nullopt, GIB},
        {"just past the floor", 3 * MIB, 16 * GIB, std::nullopt, 64 * MIB + 1200 * MIB},
        {"a 100 MB file", 100 * MIB, 64 * GIB, std::nullopt, 64 * MIB + 40'000 * MIB},
        {"half the memory caps a big file", 100 * MIB, 8 * GIB, std::nullopt, 8 * GIB},
        {"half the memory caps the floor too", MIB, 512 * MIB, std::nullopt, 512 * MIB},
        {"a size that would overflow", TOP / 2, 8 * GIB, std::nullopt, 8 * GIB},
        {"the override wins over the file and the memory", MIB, 8 * GIB, 8'000, 8'000 * MIB},
        {"an override past 64 bits saturates", MIB, 8 * GIB, TOP, TOP},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellBudget::open_bytes(c.file_bytes, c.memory_share, c.override_mb), c.expected) << c.what;
    }
}

}  // namespace
