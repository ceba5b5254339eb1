/*
 * Tests the `pageLayout.theme` command: which palette it picks, which fonts it changes and what it
 * answers when it refuses. The cases first set a known theme, then run the command with their own
 * parameters and compare the name, the colours and both fonts with the expected values. Twelve
 * readable colours make a palette; with any other count the name has to be a built-in theme.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/view.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/theme.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::cmd::view::themes;
using Colors = std::array<std::uint32_t, 12>;

// Puts success and failure into one string, so a case can state its expected answer in a single
// field.
std::string run(Session& session, std::string_view id, json params = json::object()) {
    auto result = session.run(id, std::move(params));
    return result ? orlith_engine::json_text(*result) : "error: " + result.error();
}

// Compares names exactly, so callers must use the built-in spelling. An unknown name marks the
// test as failed and returns zeros, because a function with a return value cannot use the ASSERT
// macros.
Colors builtin(std::string_view name) {
    for (const auto& theme : themes())
        if (theme.name == name) return theme.colors;
    ADD_FAILURE() << name;
    return {};
}

// Twelve distinct readable colours, "#000001" to "#00000C".
json twelve(std::vector<json> extra = {}) {
    // The extra entries go in front, so unreadable ones must be skipped rather than end the list,
    // and a readable one brings the count to thirteen.
    json list = std::move(extra);
    for (int i = 1; i <= 12; ++i) list.push_back("#00000" + std::string(1, "0123456789ABC"[i]));
    return list;
}

Colors one_to_twelve() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; }

// A missing or non-string name means Kestro. Built-in names match without regard to case, but the
// theme stores the caller's spelling, so "slate" gets the colours of Slate and keeps its small
// letter. A trailing space is not trimmed. A font changes only when a string is given, and an
// empty string counts as one.
TEST(ThemeCommand, SetsABuiltinOrTheCallersPaletteAndFontsOnlyWhenGiven) {
    struct Case {
        json params;  // after {"name": "Ocean", "majorFont": "Aptos", "minorFont": "Lato"}
        std::string_view reply;
        std::string_view name;
        Colors colors;
        std::string_view major;
        std::string_view minor;
    };
    // Colours are hexadecimal with optional leading "#" signs and one "+", in any length that fits
    // 32 bits: "+ff" reads as 0xFF and "0000000000a" as 0xA. In the list of fifteen, "100000000"
    // is too large and "+-1" and " 1" do not parse, which leaves exactly twelve.
    const Case cases[] = {
        {json::object(), "null", "Kestro", builtin("Kestro"), "Aptos", "Lato"},
        {{{"name", 7}}, "null", "Kestro", builtin("Kestro"), "Aptos", "Lato"},
        {{{"name", "slate"}}, "null", "slate", builtin("Slate"), "Aptos", "Lato"},
        {{{"name", "GRAPHITE"}, {"minorFont", 3}}, "null", "GRAPHITE", builtin("Graphite"), "Aptos", "Lato"},
        {{{"name", "Meadow"}, {"majorFont", ""}, {"minorFont", "Georgia"}}, "null", "Meadow", builtin("Meadow"), "",
         "Georgia"},
        {{{"name", "Corporate"}, {"colors", twelve({5, "0xFF0000", "red", "", "#", nullptr})}}, "null", "Corporate",
         one_to_twelve(), "Aptos", "Lato"},
        // Twelve colours win over a built-in name.
        {{{"name", "Slate"}, {"colors", twelve()}}, "null", "Slate", one_to_twelve(), "Aptos", "Lato"},
        {{{"name", ""},
          {"colors", {"##0E2841", "+ff", "FFFFFFFF", "0000000000a", "fFfFfF", "#+1", "0", "00", "000", "0000", "00000",
                      "000000", "100000000", "+-1", " 1"}}},
         "null", "", {0x0E2841, 0xFF, 0xFFFFFFFF, 0xA, 0xFFFFFF, 1, 0, 0, 0, 0, 0, 0}, "Aptos", "Lato"},
        // Thirteen readable colours are no palette: the name decides.
        {{{"name", "Corporate"}, {"colors", twelve({"#FFFFFF"})}},
         "error: invalid parameters for `pageLayout.theme`: unknown theme `Corporate`", "Ocean", builtin("Ocean"),
         "Aptos", "Lato"},
        {{{"name", "Slate "}}, "error: invalid parameters for `pageLayout.theme`: unknown theme `Slate `", "Ocean",
         builtin("Ocean"), "Aptos", "Lato"},
    };
    for (const Case& c : cases) {
        Session session;
        session.new_workbook();
        // Starting from Ocean with named fonts makes it visible when a refused command changes
        // something or a font is lost.
        ASSERT_EQ(run(session, "pageLayout.theme", {{"name", "Ocean"}, {"majorFont", "Aptos"}, {"minorFont", "Lato"}}),
                  "null");
        EXPECT_EQ(run(session, "pageLayout.theme", c.params), c.reply) << c.params;
        const orlith_model::style::Theme& theme = session.active_doc()->wb->theme;
        EXPECT_EQ(theme.name.view(), c.name) << c.params;
        EXPECT_EQ(theme.colors, c.colors) << c.params;
        EXPECT_EQ(theme.major_font.view(), c.major) << c.params;
        EXPECT_EQ(theme.minor_font.view(), c.minor) << c.params;
    }
}

// With one colour short the list is ignored and the name decides; Corporate is not built in, so
// the command fails and the default theme stays.
TEST(ThemeCommand, ElevenColoursAreNoPalette) {
    Session session;
    session.new_workbook();
    json eleven = twelve();
    eleven.erase(0);
    EXPECT_EQ(run(session, "pageLayout.theme", {{"name", "Corporate"}, {"colors", eleven}}),
              "error: invalid parameters for `pageLayout.theme`: unknown theme `Corporate`");
    EXPECT_EQ(session.active_doc()->wb->theme, orlith_model::style::Theme{});
    EXPECT_TRUE(session.active_doc()->undo.empty());

    ASSERT_EQ(run(session, "pageLayout.theme", {{"name", "Ember"}}), "null");
    // One undo brings back the whole default theme, not just its colours.
    EXPECT_EQ(run(session, "edit.undo"), R"({"undone":"Themes"})");
    EXPECT_EQ(session.active_doc()->wb->theme, orlith_model::style::Theme{});
}

}  // namespace
