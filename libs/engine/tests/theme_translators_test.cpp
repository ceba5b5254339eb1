/*
 * Tests commands that do their work by handing changed parameters to another command: theme
 * colours and fonts go through `pageLayout.theme`, and a sheet background goes through
 * `insert.picture`. The effects show in the session, so the tests read the theme, the pictures,
 * the journal and the undo labels after each run. The journal and the labels reveal the inner
 * command, which is recorded before the outer one. The last tests cover setting and clearing a
 * background.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/view.h"
#include "orlith_engine/io/base64.h"
#include "orlith_model/style/theme.h"
#include "picture_files.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::cmd::view::themes;
using orlith_model::features::Image;
using orlith_model::style::Theme;
using Colors = std::array<std::uint32_t, Theme::COLOR_COUNT>;

// ADD_FAILURE() records an unknown name without stopping, so the zeros returned here reach the
// comparison and the test goes on.
Colors builtin(std::string_view name) {
    for (const auto& theme : themes())
        if (theme.name == name) return theme.colors;
    ADD_FAILURE() << name;
    return {};
}

// "#000001" to "#00000C" as a palette list, and the colours they read as.
json palette() {
    json list = json::array();
    for (const char digit : std::string_view("123456789ABC")) list.push_back(std::string("#00000") + digit);
    return list;
}
const Colors PALETTE = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The journal from `from` on as "id params" lines.
std::vector<std::string> journal_from(const Session& session, std::size_t from) {
    std::vector<std::string> out;
    // A journal entry pairs the command id with a pointer to its parameters. dump() writes object
    // keys in alphabetical order, so expected lines must list them that way, whatever order the
    // command set them in.
    for (std::size_t i = from; i < session.journal.size(); ++i)
        out.push_back(session.journal[i].first + " " + session.journal[i].second->dump());
    return out;
}

// Lists the labels from the oldest entry to the newest, so the order shows which command ran
// first.
std::vector<std::string> undo_labels(const Session& session) {
    std::vector<std::string> out;
    for (const auto& entry : session.active_doc()->undo) out.push_back(entry.label);
    return out;
}

// Returns a reference into the session's workbook, so it must not outlive the session.
const Theme& theme_of(const Session& session) { return session.active_doc()->wb->theme; }

// A new workbook whose theme is `name` with the fonts Aptos and Lato; a name
// that is no built-in one gets the palette above.
Session themed(std::string_view name) {
    Session session;
    session.new_workbook();
    // The palette is passed for built-in names too, and twelve colours win over a name. A session
    // started as Kestro therefore holds PALETTE, and a later switch to the real Kestro colours can
    // be seen.
    json params = {{"name", name}, {"majorFont", "Aptos"}, {"minorFont", "Lato"}, {"colors", palette()}};
    EXPECT_EQ(exec(session, "pageLayout.theme", params), "null");
    // Drops the setup's own undo entry so that a test sees only what its command adds. The journal
    // is not cleared, which is why tests note its size before they run a command.
    session.active_doc()->undo.clear();
    return session;
}

// Without a `name` key the current name is sent, so MyTheme, which is not built in, is refused
// unless a palette comes with it. A null name still counts as given, and `pageLayout.theme` reads
// a non-string name as Kestro. Parameters that are not an object count as having no name.
TEST(ThemeColors, ReappliesTheCurrentNameUnlessTheParametersGiveOne) {
    json eleven = palette();
    // Eleven colours are no palette, so this list must act as if it had not been sent.
    eleven.erase(0);
    const struct {
        const char* start;
        json params;
        const char* reply;
        const char* name;
        Colors colors;
    } cases[] = {
        {"Kestro", json::object(), "null", "Kestro", builtin("Kestro")},
        {"Kestro", json::array({1}), "null", "Kestro", builtin("Kestro")},
        {"Kestro", {{"colors", eleven}}, "null", "Kestro", builtin("Kestro")},
        {"Kestro", {{"colors", palette()}}, "null", "Kestro", PALETTE},
        {"Kestro", {{"name", "Slate"}}, "null", "Slate", builtin("Slate")},
        {"Kestro", {{"name", "MyTheme"}, {"colors", palette()}}, "null", "MyTheme", PALETTE},
        {"MyTheme", json::object(), "error: invalid parameters for `pageLayout.theme`: unknown theme `MyTheme`",
         "MyTheme", PALETTE},
        {"MyTheme", {{"name", nullptr}}, "null", "Kestro", builtin("Kestro")},
    };
    for (const auto& c : cases) {
        Session session = themed(c.start);
        EXPECT_EQ(exec(session, "pageLayout.themeColors", c.params), c.reply) << c.start << c.params;
        EXPECT_EQ(theme_of(session).name.view(), c.name) << c.start << c.params;
        EXPECT_EQ(theme_of(session).colors, c.colors) << c.start << c.params;
        // Changing colours must leave the fonts alone, also when the command is refused.
        EXPECT_EQ(theme_of(session).major_font.view(), "Aptos") << c.start << c.params;
        EXPECT_EQ(theme_of(session).minor_font.view(), "Lato") << c.start << c.params;
    }
}

// The current colours are sent along with the name because MyTheme alone would be refused as
// unknown. A font that is not given is passed as null, and a wrong type such as 12 is passed on
// unchanged; `pageLayout.theme` ignores both, so the old font stays.
TEST(ThemeFonts, PassesTheCurrentThemeAndChangesOnlyTheGivenFonts) {
    const struct {
        json params;
        const char* major;
        const char* minor;
        const char* passed_fonts;
    } cases[] = {
        {{{"major", "Georgia"}}, "Georgia", "Lato", R"("majorFont":"Georgia","minorFont":null)"},
        {{{"major", 12}, {"minor", "Inter"}}, "Aptos", "Inter", R"("majorFont":12,"minorFont":"Inter")"},
        {json::array({"Georgia"}), "Aptos", "Lato", R"("majorFont":null,"minorFont":null)"},
    };
    for (const auto& c : cases) {
        Session session = themed("MyTheme");
        // themed() has already journaled a command, so the comparison starts after it.
        const std::size_t from = session.journal.size();
        EXPECT_EQ(exec(session, "pageLayout.themeFonts", c.params), "null") << c.params;
        EXPECT_EQ(theme_of(session).name.view(), "MyTheme") << c.params;
        EXPECT_EQ(theme_of(session).colors, PALETTE) << c.params;
        EXPECT_EQ(theme_of(session).major_font.view(), c.major) << c.params;
        EXPECT_EQ(theme_of(session).minor_font.view(), c.minor) << c.params;
        const std::string passed =
            R"(pageLayout.theme {"colors":["#000001","#000002","#000003","#000004","#000005","#000006","#000007",)"
            R"("#000008","#000009","#00000A","#00000B","#00000C"],)" +
            std::string(c.passed_fonts) + R"(,"name":"MyTheme"})";
        // The inner command is journaled first and the outer one after it, with the parameters it
        // was called with. The undo list below has two entries for the same reason.
        EXPECT_EQ(journal_from(session, from),
                  (std::vector<std::string>{passed, "pageLayout.themeFonts " + c.params.dump()}));
        EXPECT_EQ(undo_labels(session), (std::vector<std::string>{"Themes", "Fonts"})) << c.params;
    }
}

// Black has the value 0 and must still be written as "#000000", and 0x0E2841 keeps its leading
// zero. Sending the default theme's own colours back with no fonts must leave it equal to Theme{}.
TEST(ThemeFonts, WritesColoursAsSixUpperCaseDigits) {
    Session session;
    session.new_workbook();
    ASSERT_EQ(exec(session, "pageLayout.themeFonts"), "null");
    // The front entry is the inner `pageLayout.theme` call, since that is journaled before the
    // command that made it.
    const json passed = *session.journal.front().second;
    EXPECT_EQ(passed["colors"][0], "#FFFFFF");
    EXPECT_EQ(passed["colors"][1], "#000000");
    EXPECT_EQ(passed["colors"][3], "#0E2841");
    EXPECT_EQ(theme_of(session), Theme{});
}

// The effects command accepts a name but changes nothing in the theme, so there is nothing to
// undo; only the journal shows that it ran.
TEST(ThemeEffects, AnswersNullJournaledWithoutAnUndoEntry) {
    Session session = themed("Slate");
    const std::size_t from = session.journal.size();
    EXPECT_EQ(exec(session, "pageLayout.themeEffects", {{"name", "Glossy"}}), "null");
    EXPECT_EQ(journal_from(session, from), (std::vector<std::string>{R"(pageLayout.themeEffects {"name":"Glossy"})"}));
    EXPECT_TRUE(session.active_doc()->undo.empty());
    EXPECT_EQ(theme_of(session).name.view(), "Slate");
}

// The errors show how far each function gets without a document. With a name given, theme_colors
// has no need of the current theme, so the failure comes from the inner `pageLayout.theme`.
// new_cell_style checks its name before it looks for a workbook, so a missing name is reported
// first.
TEST(ThemeTranslators, WithoutADocumentFailOrPassTheNameOn) {
    namespace cmd = orlith_engine::cmd;
    const struct {
        // The functions are called directly rather than by command id, so the errors come from
        // their own checks and from the commands they run.
        cmd::view::CommandResult (*run)(Session&, const json&);
        json params;
        const char* want;
    } cases[] = {
        {cmd::view::theme_colors, json::object(), "no workbook open"},
        {cmd::view::theme_colors, {{"name", "Slate"}},
         "command `pageLayout.theme` is not available right now: no workbook open"},
        {cmd::view::theme_fonts, {{"major", "Georgia"}}, "no workbook open"},
        {cmd::view::background, {{"clear", true}}, "no workbook open"},
        {cmd::format::new_cell_style, {{"name", "Mine"}}, "no workbook open"},
        {cmd::format::new_cell_style, json::object(), "invalid parameters for `home.newCellStyle`: missing `name`"},
    };
    for (const auto& c : cases) {
        // No new_workbook() call here: a fresh session has no document.
        Session session;
        const auto result = c.run(session, c.params);
        ASSERT_FALSE(result.ok()) << c.params;
        EXPECT_EQ(result.error().message(), c.want) << c.params;
    }
}

// Sets only the id and the alt text; the anchor keeps its default, which pictures() prints as A1.
Image picture(std::uint32_t id, std::string alt) {
    Image image;
    image.id = id;
    image.alt = std::move(alt);
    return image;
}

std::string pictures(const Session& session) {
    std::string out;
    for (const Image& image : sheet_at(session).images)
        out += std::to_string(image.id) + ":" + image.alt + "@" + image.anchor.cell.a1() + ";";
    return out;
}

// A background is recognised by its alt text alone, compared exactly. Pictures 1 and 4 go, while 3
// with a small "s" and 5 with a trailing space stay.
TEST(Background, ClearingRemovesOnlyPicturesMarkedAsTheBackground) {
    auto book = book_of({"Sheet1"});
    // The first element spells out std::pair because the list's element type is deduced from it;
    // the plain braces after it could not supply one.
    for (const auto& [id, alt] : {std::pair{1u, "Sheet background"}, {2u, "Logo"}, {3u, "sheet background"},
                                  {4u, "Sheet background"}, {5u, "Sheet background "}})
        book.sheet_mut(0)->images.push_back(picture(id, alt));
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "pageLayout.background", {{"clear", true}}), "null");
    EXPECT_EQ(pictures(session), "2:Logo@A1;3:sheet background@A1;5:Sheet background @A1;");
    // Removing two pictures is a single undo step.
    EXPECT_EQ(undo_labels(session), std::vector<std::string>{"Background"});
    // Nothing left to clear still succeeds.
    EXPECT_EQ(exec(session, "pageLayout.background", {{"clear", true}}), "null");
    EXPECT_EQ(pictures(session), "2:Logo@A1;3:sheet background@A1;5:Sheet background @A1;");
}

// Only a `clear` of true clears, so "yes" and false still add a picture. The caller's `at` and
// `alt` are replaced by A1 and the background mark. Setting does not remove an earlier background,
// so the second call answers with image 2.
TEST(Background, SettingAddsAPictureAtA1EveryTime) {
    const std::string png = orlith_engine::io::base64_encode(orlith_testing::png_file(4, 3));
    const json cases[] = {
        {{"base64", png}, {"at", "C5"}, {"alt", "x"}},
        {{"base64", png}, {"clear", "yes"}},
        {{"base64", png}, {"clear", false}},
    };
    for (const json& params : cases) {
        Session session = session_with(book_of({"Sheet1"}));
        EXPECT_EQ(exec(session, "pageLayout.background", params), R"({"image":1})") << params;
        EXPECT_EQ(exec(session, "pageLayout.background", params), R"({"image":2})") << params;
        EXPECT_EQ(pictures(session), "1:Sheet background@A1;2:Sheet background@A1;") << params;
        // Each call leaves two entries: "Picture" from the inner insert and "Background" from the
        // command itself.
        EXPECT_EQ(undo_labels(session), (std::vector<std::string>{"Picture", "Background", "Picture", "Background"}));
    }
}

// The expected answer is not written out but taken from `insert.picture`, run in a session of its
// own with the `alt` and `at` that the background command would send. A `clear` of 1 is not true,
// so that case counts as setting a background with no picture given.
TEST(Background, WithoutAPictureAnswersAsInsertPictureDoes) {
    const json cases[] = {
        {{"clear", 1}},
        {{"path", "/no/such/picture.png"}},
        {{"base64", "%%"}},
    };
    for (const json& params : cases) {
        Session direct = session_with(book_of({"Sheet1"}));
        json forwarded = params;
        forwarded["alt"] = "Sheet background";
        forwarded["at"] = "A1";
        const std::string want = exec(direct, "insert.picture", forwarded);

        Session session = session_with(book_of({"Sheet1"}));
        EXPECT_EQ(exec(session, "pageLayout.background", params), want) << params;
        // The session's pending requests must match in number as well, since the same reply text
        // alone would not show a difference there.
        EXPECT_EQ(session.requests.size(), direct.requests.size()) << params;
        EXPECT_EQ(pictures(session), "") << params;
    }
}

}  // namespace
