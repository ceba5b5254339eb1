/*
 * Checks the numbers, texts and order of a list of contributors, without any window. Small
 * functions format counts, dates and shares, and Contributor::summary puts them together in one
 * sentence. click_header and choose_key change the sort key and direction in a View. sorted uses
 * such a key and direction, with compare deciding between two people.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "orlith_ui/credits/credits.h"

namespace {

namespace credits = orlith_ui::credits;
using credits::Contributor;
using credits::NameMode;

TEST(CreditsNumbers, GroupAndSignedTexts) {
    constexpr auto MAX = std::numeric_limits<std::uint64_t>::max();
    const struct {
        std::uint64_t n;
        const char* text;
    } groups[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"},
                  {MAX, "18,446,744,073,709,551,615"}};
    for (const auto& c : groups) EXPECT_EQ(credits::group(c.n), c.text) << c.n;

    // One more than 64 bits can hold. The size is capped at the largest 64-bit value, so this
    // prints the same digits as MAX itself, with either sign.
    const __int128 above = static_cast<__int128>(MAX) + 1;
    const struct {
        __int128 v;
        const char* text;
    } signs[] = {{0, "+0"},
                 {-1024, "\u22121,024"},
                 {above, "+18,446,744,073,709,551,615"},
                 {-above, "\u221218,446,744,073,709,551,615"},
                 {-static_cast<__int128>(MAX), "\u221218,446,744,073,709,551,615"}};
    for (const auto& c : signs) EXPECT_EQ(credits::signed_text(c.v), c.text) << static_cast<long long>(c.v);
}

TEST(CreditsNumbers, DateCellsKeepTheDatePartOnly) {
    // The text is cut after ten bytes, but not inside a character, since half of a two-byte "é"
    // would be broken UTF-8. An empty stamp shows a dash.
    const struct {
        const char* stamp;
        const char* shown;
    } cases[] = {
        {"2026-10-10T00:00:00Z", "2026-10-10"},
        {"", "\u2014"},
        {"2026-10-10", "2026-10-10"},
        {"2026-10-1\u00E9xx", "2026-10-1\u00E9xx"},  // byte 10 is inside "é": kept whole
        {"2026-1-1\u00E9 x", "2026-1-1\u00E9"},     // byte 10 starts " "
    };
    for (const auto& c : cases) EXPECT_EQ(credits::date_cell(c.stamp), c.shown) << c.stamp;
}

TEST(CreditsNumbers, ModelShareDividesByTheLargerTotal) {
    credits::Data data;
    data.total_commits = 148;
    data.models_total_commits = 37;
    // The divisor is the larger of 148 and 37, so 37 / 148 gives 25.0%. With 300 for the models it
    // is 300, and 1 / 300 rounds to 0.3%.
    EXPECT_EQ(credits::share(37, data), "25.0%");
    data.models_total_commits = 300;
    EXPECT_EQ(credits::share(1, data), "0.3%");
    data = credits::Data{};
    EXPECT_EQ(credits::share(5, data), "\u2014") << "no total to divide by";
}

TEST(CreditsSummary, FillsTheHoverTemplate) {
    const Contributor c{.username = "ada",
                        .first_commit = "2026-10-10T00:00:00Z",
                        .last_commit = "",
                        .display_name = {},
                        .real_name = {},
                        .merged_prs = 1234,
                        .commits = 12000,
                        .lines_added = 1234,
                        .lines_deleted = 2258,
                        .assets_added = 2000,
                        .assets_removed = 1};
    // Line counts are grouped by thousands, but PRs, commits and assets are not. The delta is 1234
    // - 2258 = -1024, and the empty last commit shows a dash.
    EXPECT_EQ(c.summary(),
              "@ada: 1234 PRs, 12000 commits, +1,234 / \u22122,258 lines (\u0394 \u22121,024), +2000 / \u22121 binary "
              "assets, 2026-10-10 \u2013 \u2014");
}

TEST(CreditsSummary, BuiltInDataIsEmptyWithTheProjectTotal) {
    const credits::Data& data = credits::built_in();
    EXPECT_TRUE(data.contributors.empty());
    EXPECT_TRUE(data.models.empty());
    EXPECT_EQ(data.total_commits, 148u);
    EXPECT_EQ(data.models_total_commits, 0u);
    EXPECT_TRUE(data.site.empty() && data.support.empty() && data.profile_base.empty());
}

TEST(CreditsView, KeyChoicesSetTheDirection) {
    struct Step {
        bool header;  // else the Sort list
        std::uint8_t key;
        bool ascending;
    };
    // A click on the header of the current key flips the direction, and another header starts with
    // its own key's direction: descending for counts such as 2 and 3, ascending for names and for
    // dates such as 8 and 9. The Sort list sets that starting direction even when the key is
    // already chosen.
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"Commits after Name by header, then again", {{true, 0, true}, {true, 2, false}, {true, 2, true}}},
        {"Last by header, then again", {{true, 9, true}, {true, 9, false}}},
        {"the list: Lines added, Last commit", {{false, 3, false}, {false, 9, true}}},
        {"the list resets the current key", {{false, 3, false}, {true, 3, true}, {false, 3, false}}},
        {"the list resets a flipped date key", {{false, 8, true}, {true, 8, false}, {false, 8, true}}},
    };
    for (const auto& c : cases) {
        credits::View view;
        for (const Step& step : c.steps) {
            if (step.header)
                credits::click_header(view, step.key);
            else
                credits::choose_key(view, step.key);
            EXPECT_EQ(view.sort, step.key) << c.what;
            // The key is a std::uint8_t, which a stream would print as a character, hence the int.
            EXPECT_EQ(view.ascending, step.ascending) << c.what << ", key " << int(step.key);
        }
    }
}

Contributor person(std::string username, std::uint64_t commits, std::string first = {},
                   std::optional<std::string> real = {}, std::optional<std::string> display = {}) {
    Contributor c;
    c.username = std::move(username);
    c.commits = commits;
    c.first_commit = std::move(first);
    c.real_name = std::move(real);
    c.display_name = std::move(display);
    return c;
}

// sorted returns pointers to the contributors in the list, so the usernames are copied out while
// the list is still alive.
std::vector<std::string> order(const std::vector<Contributor>& list, NameMode mode, std::uint8_t key, bool ascending) {
    std::vector<std::string> names;
    for (const Contributor* c : credits::sorted(list, mode, key, ascending)) names.push_back(c->username);
    return names;
}

using Names = std::vector<std::string>;

TEST(CreditsSort, OrdersByKeyThenShownNameThenUsername) {
    const std::vector<Contributor> list = {
        person("zed", 5, "2026-03-01T00:00:00Z", "Ann"),
        person("Bob", 9, ""),
        person("ada", 5, "2025-01-01T00:00:00Z", {}, "Zoe"),
        person("Cy", 5, "", "ann"),
    };
    // The direction turns the key's order but not that of ties: by commits descending, Bob with 9
    // comes first, and the three with 5 still go ada, Cy, zed. Names compare without regard to
    // case or the leading "@", so by display name "@zed" comes before "Zoe".
    const struct {
        const char* what;
        NameMode mode;
        std::uint8_t key;
        bool ascending;
        Names expected;
    } cases[] = {
        {"empty first commits last", NameMode::Username, 8, true, {"ada", "zed", "Bob", "Cy"}},
        {"empty first commits first", NameMode::Username, 8, false, {"Bob", "Cy", "zed", "ada"}},
        {"equal commits by name ascending", NameMode::Username, 2, false, {"Bob", "ada", "Cy", "zed"}},
        {"equal commits ascending too", NameMode::Username, 2, true, {"ada", "Cy", "zed", "Bob"}},
        // "Ann" and "ann" compare equal lowered: the usernames' bytes decide, "Cy" < "zed".
        {"real names, missing ones as @username", NameMode::RealName, 0, true, {"ada", "Cy", "zed", "Bob"}},
        {"real names descending, ties still by username", NameMode::RealName, 0, false, {"Bob", "Cy", "zed", "ada"}},
        {"display names", NameMode::DisplayName, 0, true, {"Bob", "Cy", "zed", "ada"}},
    };
    for (const auto& c : cases) EXPECT_EQ(order(list, c.mode, c.key, c.ascending), c.expected) << c.what;
}

TEST(CreditsSort, ShownNamesAndTheSignedDelta) {
    const Contributor bare = person("login", 0);
    EXPECT_EQ(credits::shown_name(bare, NameMode::RealName), "@login");
    EXPECT_EQ(credits::shown_name(person("login", 0, "", "Real"), NameMode::RealName), "Real");
    EXPECT_EQ(credits::compare(person("b", 0), person("A", 0, "", "@a"), NameMode::RealName, 0),
              std::weak_ordering::greater)
        << "\"@b\" sorts as \"b\", after \"@a\" as \"a\"";

    // The delta needs more than 64 bits: 0 minus the largest value would wrap around to 1 and
    // equal the delta of grow. Compared as signed numbers, shrink is far below it and comes last
    // when descending.
    Contributor shrink = person("s", 0), grow = person("g", 0);
    shrink.lines_deleted = std::numeric_limits<std::uint64_t>::max();
    grow.lines_added = 1;
    EXPECT_EQ(credits::compare(shrink, grow, NameMode::Username, 5), std::weak_ordering::less);
    EXPECT_EQ(order({shrink, grow}, NameMode::Username, 5, false), (Names{"g", "s"}));
}

}  // namespace
