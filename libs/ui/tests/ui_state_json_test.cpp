/*
 * Checks reading and writing of the saved interface state. Reading is strict for most fields,
 * where one bad value rejects the whole text, but lenient for the scale and the language, which
 * fall back to usable values. Writing has one fixed layout, and the last test sends a state
 * through both directions to show that nothing is lost.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_ui/ui_state_json.h"

using orlith_ui::read_ui_state;
using orlith_ui::UiState;
using orlith_ui::i18n::Language;

namespace {

// A rejected text is reported with its error, and the default state is returned so that the
// caller's comparisons can still run.
UiState read_ok(std::string_view text) {
    auto file = read_ui_state(text);
    EXPECT_TRUE(file) << text << ": " << (file ? "" : file.error());
    return file ? file->state : UiState{};
}

}  // namespace

// Numbers are rounded and then held between 75 and 200: 112.5 gives 113, and 300 gives 200. The
// huge values show that the limits apply before the number is narrowed to 16 bits. A value of
// another type gives the default of 100.
TEST(UiStateRead, InterfaceScaleIsRoundedAndHeldInRangeWhateverItHolds) {
    struct Case {
        std::string_view value;
        std::uint16_t scale;
    };
    const Case cases[] = {
        {"300", 200}, {"74.6", 75},  {"112.5", 113}, {"-112.5", 75},  {"\"120\"", 100}, {"null", 100},
        {"true", 100}, {"[150]", 100}, {"{\"a\": 1}", 100}, {"1e300", 200}, {"-1e300", 75}, {"150", 150},
        {"18446744073709551615", 200},
    };
    for (const Case& c : cases) {
        const std::string text = "{\"interfaceScale\": " + std::string(c.value) + "}";
        EXPECT_EQ(read_ok(text).interface_scale, c.scale) << c.value;
    }
}

// Region and script suffixes, letter case and the separator do not matter. The state falls back to
// English, while named_language stays empty, which tells a missing or unknown language apart from
// English chosen on purpose.
TEST(UiStateRead, LanguageIsLenientButOnlyAKnownTextNamesOne) {
    struct Case {
        std::string_view value;
        Language state;
        std::optional<Language> named;
    };
    const Case cases[] = {
        {"\"fr-CA\"", Language::French, Language::French},
        {"\"pt-BR\"", Language::Portuguese, Language::Portuguese},
        {"\"ZH_Hans\"", Language::Chinese, Language::Chinese},
        {"\"klingon\"", Language::English, std::nullopt},
        {"3", Language::English, std::nullopt},
        {"{\"x\": [1, 2]}", Language::English, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto file = read_ui_state("{\"language\": " + std::string(c.value) + "}");
        ASSERT_TRUE(file) << c.value;
        EXPECT_EQ(file->state.language, c.state) << c.value;
        EXPECT_EQ(file->named_language, c.named) << c.value;
    }
    EXPECT_EQ(read_ui_state("{}")->named_language, std::nullopt);
}

// The other fields reject the text on a wrong type or a repeated key. Leniency for the language
// covers its value only, so JSON that does not parse still fails.
TEST(UiStateRead, RejectsTheWholeFileOnABadField) {
    const std::string_view texts[] = {
        "{\"dark\": \"yes\"}",
        "{\"dark\": true, \"dark\": false}",
        "{\"recent\": [\"a\", 1]}",
        "{\"ribbonTab\": 3}",
        "{} x",
        "{\"language\": }",  // malformed JSON inside the lenient field
        "",
        "3",
    };
    for (std::string_view text : texts) EXPECT_FALSE(read_ui_state(text)) << text;
    const auto duplicate = read_ui_state("{\"dark\": true, \"dark\": false}");
    ASSERT_FALSE(duplicate);
    EXPECT_NE(duplicate.error().find("duplicate field `dark`"), std::string::npos) << duplicate.error();
}

TEST(UiStateRead, MissingKeysDefaultAndUnknownKeysAreDropped) {
    EXPECT_EQ(read_ok("{}"), UiState{});
    EXPECT_EQ(read_ok(" {} \n\t"), UiState{});
    // The unknown zoom key does not reject the text, and it is gone once the state is written
    // again.
    const UiState zoomed = read_ok("{\"zoom\": 150, \"statusBar\": false}");
    EXPECT_FALSE(zoomed.status_bar);
    EXPECT_EQ(orlith_ui::ui_state_text(zoomed).find("zoom"), std::string::npos);
}

// The positions are dark, systemTheme and ribbonTab, as in the written layout. Fields past the end
// of the array keep their defaults.
TEST(UiStateRead, ArrayFormFillsFieldsInTableOrder) {
    UiState expected;
    expected.dark = true;
    expected.ribbon_tab = "Data";
    EXPECT_EQ(read_ok("[true, false, \"Data\"]"), expected);
}

TEST(UiStateWrite, DefaultStateHasTheFileLayout) {
    EXPECT_EQ(orlith_ui::ui_state_text(UiState{}),
              "{\n"
              "  \"dark\": false,\n"
              "  \"systemTheme\": false,\n"
              "  \"ribbonTab\": \"Home\",\n"
              "  \"ribbonCollapsed\": false,\n"
              "  \"formulaBarExpanded\": false,\n"
              "  \"statusBar\": true,\n"
              "  \"animations\": true,\n"
              "  \"autocomplete\": true,\n"
              "  \"recent\": [],\n"
              "  \"language\": \"en\",\n"
              "  \"interfaceScale\": 100\n"
              "}");
}

TEST(UiStateWrite, WhatIsWrittenReadsBackTheSame) {
    UiState state;
    state.dark = true;
    state.system_theme = true;
    state.ribbon_tab = "Formulas";
    state.recent = {"/tmp/a.xlsx", "/home/ü/b.json"};
    state.language = Language::Japanese;
    state.interface_scale = 175;
    EXPECT_EQ(read_ok(orlith_ui::ui_state_text(state)), state);

    const nlohmann::json value = orlith_ui::ui_state_value(state);
    EXPECT_EQ(value["language"], "ja");
    EXPECT_EQ(value["interfaceScale"], 175);
    // Eleven keys match the default layout above. The dump sorts them by name, so reading it back
    // also shows that key order does not matter.
    EXPECT_EQ(value.size(), 11u);
    EXPECT_EQ(read_ok(value.dump()), state);
}
