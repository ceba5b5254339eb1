/*
 * Checks the backstage's rules as plain functions, without a window or frames: the wording of a
 * file's age, the bars on a template tile, the parts of a recent path, the step offered for
 * workbook protection, and which view state survives a frame. Most are tables of inputs and
 * results that sit on the edges between cases. The last test follows a state that was taken out of
 * its slot and has to be put back, moved to another page, or dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/backstage/rules.h"

namespace backstage = orlith_ui::backstage;
using backstage::Page;

// Pairs such as 59 and 60 sit on both sides of a step. Numbers are cut off, not rounded: 3,599
// seconds are 59 minutes and 86,399 are 23 hours. The long rows are 14, 61 and 731 days, each just
// enough for 2 of its unit. Wordings without a number have no n, and times that are negative or
// not finite read as "Just now".
TEST(BackstageRules, RelativeTimeSteps) {
    struct Case {
        double seconds;
        std::string_view english;
        std::optional<std::uint64_t> n;
    };
    const Case cases[] = {
        {0, "Just now", std::nullopt},
        {59, "Just now", std::nullopt},
        {60, "{n} min ago", 1},
        {3'599, "{n} min ago", 59},
        {86'399, "{n} h ago", 23},
        {86'400, "Yesterday", std::nullopt},
        {172'799, "Yesterday", std::nullopt},
        {172'800, "{n} days ago", 2},
        {1'209'600, "{n} weeks ago", 2},
        {5'270'400, "{n} months ago", 2},
        {63'158'400, "{n} years ago", 2},
        {-5, "Just now", std::nullopt},  // modified in the future
        {NAN, "Just now", std::nullopt},
        {INFINITY, "Just now", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backstage::relative_time(c.seconds), (backstage::RelativeTime{c.english, c.n})) << c.seconds;
}

TEST(BackstageRules, RelativeTextFillsEveryNumberOfTheTranslation) {
    EXPECT_EQ(backstage::fill_n("{n} / {n}", 12), "12 / 12");
    EXPECT_EQ(backstage::fill_n("{n}{n}", 7), "77");
    EXPECT_EQ(backstage::fill_n("none", 7), "none");
    EXPECT_EQ(backstage::relative_text(orlith_ui::i18n::Language::English, 120), "2 min ago");
    EXPECT_EQ(backstage::relative_text(orlith_ui::i18n::Language::English, 86'400), "Yesterday");
    // Translations that hold "{n}" once still come out whole in every language.
    for (std::size_t i = 0; i < orlith_ui::i18n::Language::COUNT; ++i) {
        const orlith_ui::i18n::Language language(static_cast<orlith_ui::i18n::Language::Value>(i));
        // Three days always takes the wording with a number, so a 3 must turn up in whatever
        // language is asked for.
        const std::string text = backstage::relative_text(language, 3 * 86'400);
        EXPECT_EQ(text.find("{n}"), std::string::npos) << text;
        EXPECT_NE(text.find('3'), std::string::npos) << text;
    }
}

TEST(BackstageRules, TileBarsDependOnTheSeedAlone) {
    const auto bars = backstage::tile_bars(0);
    // These follow the same formula as seed 1 below, (0.25 + 0.075 × digit) × 91.5, with the
    // digits 4, 8, 2, 6, 0, 4. The digit 8, for instance, gives 0.85 × 91.5 = 77.775.
    const float expected[] = {50.325f, 77.775f, 36.6f, 64.05f, 22.875f, 50.325f};
    for (std::size_t k = 0; k < bars.size(); ++k) EXPECT_NEAR(bars[k], expected[k], 1e-4) << k;
    // Seed 1 gives the digits 4 to 9: each bar 0.075 × 91.5 longer than the last.
    const auto one = backstage::tile_bars(1);
    for (std::size_t k = 0; k < one.size(); ++k)
        EXPECT_NEAR(one[k], (0.25 + 0.075 * static_cast<double>(4 + k)) * 91.5, 1e-4) << k;
    EXPECT_EQ(backstage::tile_bars(2), backstage::tile_bars(2));
}

// A path whose last part is no file name, such as "/" or one ending in "..", is shown whole as the
// name so that the row is not blank. A slash at the end is dropped, and a bare name has an empty
// folder.
TEST(BackstageRules, RecentRowNameAndFolder) {
    struct Case {
        std::string_view path;
        std::string_view name, folder;
    };
    const Case cases[] = {
        {"/home/ann/budget.xlsx", "budget.xlsx", "/home/ann"},
        {"/budget.xlsx", "budget.xlsx", "/"},
        {"notes", "notes", ""},
        {"/", "/", ""},
        {"/home/ann/..", "/home/ann/..", "/home/ann"},
        {"reports/", "reports", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backstage::recent_row(c.path), (backstage::RecentRow{std::string(c.name), std::string(c.folder)}))
            << c.path;
}

TEST(BackstageRules, ProtectActionFollowsTheLockAndItsPassword) {
    auto book = orlith_model::workbook::Workbook::make();
    // No workbook at all is treated like an unlocked one.
    EXPECT_EQ(backstage::protect_action(nullptr), backstage::ProtectAction::Protect);
    EXPECT_EQ(backstage::protect_action(&book), backstage::ProtectAction::Protect);
    book.protected_structure = true;
    EXPECT_EQ(backstage::protect_action(&book), backstage::ProtectAction::Unlock);
    book.structure_password = orlith_model::password::PasswordHash{};
    EXPECT_EQ(backstage::protect_action(&book), backstage::ProtectAction::AskPassword);
}

TEST(BackstageRules, FinishKeepsTheRightState) {
    // Builds a state that can be told from a new one: its save type is "csv", while a fresh state
    // has "xlsx".
    const auto taken = [] {
        auto state = backstage::Backstage::make(Page::SaveAs);
        state.save_type = "csv";
        return state;
    };
    std::optional<backstage::Backstage> slot;
    backstage::finish(slot, taken(), {.close = false, .page = std::nullopt});
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->save_type, "csv") << "the taken state goes back";

    slot.reset();
    // The page asked for is set on the state that was taken, so what it held before is kept.
    backstage::finish(slot, taken(), {.close = false, .page = Page::Info});
    EXPECT_EQ(slot->page, Page::Info);
    EXPECT_EQ(slot->save_type, "csv");

    slot = backstage::Backstage::make(Page::Print);  // a command opened another one
    backstage::finish(slot, taken(), {.close = false, .page = Page::Info});
    // A slot that is already filled wins: the taken state is dropped, and so is the page asked for
    // with it.
    EXPECT_EQ(slot->page, Page::Print);
    EXPECT_EQ(slot->save_type, "xlsx");

    backstage::finish(slot, taken(), {.close = true, .page = Page::Info});
    EXPECT_FALSE(slot) << "closing drops both";
}
