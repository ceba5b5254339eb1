/*
 * Pins the JSON form of the preferences record, both the exact text written and the rules for
 * reading it. Writing goes through text_of, whose result is compared with literal text or read
 * back with from_text. Reading is checked against a whole expected record, so a field that changes
 * by accident fails too. Input that merely lacks or adds keys yields defaults, while an entry of
 * the wrong kind fails the whole read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "orlith_core/json/record.h"
#include "orlith_engine/prefs_json.h"

namespace {

namespace oj = orlith_core::json;
using orlith_engine::Prefs;

// A failed write is reported with the non-fatal EXPECT, since GoogleTest's ASSERT macros cannot be
// used in a function that returns a value.
std::string text_of(const Prefs& prefs) {
    std::string text;
    EXPECT_TRUE(oj::to_text(prefs, text).ok());
    return text;
}

// The whole text is compared, which also fixes the two-space indent, the decimal point in 11.0,
// the empty list on one line and the absence of a final newline.
TEST(Prefs, DefaultTextIsElevenLinesInFieldOrder) {
    EXPECT_EQ(text_of(Prefs{}),
              "{\n"
              "  \"enterDirection\": \"down\",\n"
              "  \"autocomplete\": true,\n"
              "  \"userName\": \"Plenara Zarara User\",\n"
              "  \"defaultFont\": \"Calibri\",\n"
              "  \"defaultFontSize\": 11.0,\n"
              "  \"sheetsInNewWorkbook\": 1,\n"
              "  \"r1c1\": false,\n"
              "  \"userDictionary\": [],\n"
              "  \"formulaBar\": true\n"
              "}");
}

TEST(Prefs, WordsAndSizesAreWrittenAsTheFileShowsThem) {
    Prefs prefs;
    prefs.user_dictionary = {"colour", "Zarara"};
    // The float nearest 1e13 is exactly 9999999827968, so the expected 10000000000000.0 shows that
    // short digits are written, not the exact value, and without an exponent.
    prefs.default_font_size = 1e13f;
    const std::string text = text_of(prefs);
    EXPECT_NE(text.find("  \"userDictionary\": [\n    \"colour\",\n    \"Zarara\"\n  ],\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"defaultFontSize\": 10000000000000.0,"), std::string::npos) << text;
}

TEST(Prefs, ANonFiniteSizeIsWrittenAsTheDefault) {
    for (const float size : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        Prefs prefs;
        prefs.default_font_size = size;
        // Set away from its default, so that a replaced size can be told from a record that fell
        // back to defaults as a whole.
        prefs.r1c1 = true;
        const auto back = oj::from_text<Prefs>(text_of(prefs));
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->default_font_size, 11.0f);
        EXPECT_TRUE(back->r1c1);
    }
}

// Each function turns a default record into the one its text must give; an empty function means
// that the text changes nothing. An array fills the fields by position, so a short one leaves the
// later fields at their defaults.
TEST(Prefs, ReadsWhatTheFileGivesAndDefaultsTheRest) {
    const struct {
        const char* text;
        std::function<void(Prefs&)> expect;
    } cases[] = {
        {"{}", [](Prefs&) {}},
        {"[]", [](Prefs&) {}},
        {"{\"r1c1\": true}", [](Prefs& p) { p.r1c1 = true; }},
        {"{\"defaultFontSize\": 12}", [](Prefs& p) { p.default_font_size = 12.0f; }},
        {"{\"defaultFontSize\": 10.5e0}", [](Prefs& p) { p.default_font_size = 10.5f; }},
        {"{\"defaultFontSize\": 1e39, \"userName\": \"Ann\"}",
         [](Prefs& p) { p.user_name = "Ann"; }},  // too large for a float: the default size
        {"{\"defaultFontSize\": -3.4028235e38}", [](Prefs& p) { p.default_font_size = -std::numeric_limits<float>::max(); }},
        {"{\"sheetsInNewWorkbook\": 18446744073709551615}",
         [](Prefs& p) { p.sheets_in_new_workbook = std::numeric_limits<std::uint64_t>::max(); }},
        {"{\"UserName\": \"Ann\"}", [](Prefs&) {}},
        {"{\"future\": {\"a\": [1, null]}}", [](Prefs&) {}},
        {"{\"enterDirection\": \"diagonal \\u00e9\"}", [](Prefs& p) { p.enter_direction = "diagonal \xC3\xA9"; }},
        {"{\"userDictionary\": [\"one\", \"two\"]}", [](Prefs& p) { p.user_dictionary = {"one", "two"}; }},
        {"{}\n\n \t\r\n", [](Prefs&) {}},
        {"[\"up\", false]", [](Prefs& p) { p.enter_direction = "up", p.autocomplete = false; }},
        {"[\"up\", true, \"u\", \"f\", 9, 2, true, [\"w\"], false]",
         [](Prefs& p) {
             p = Prefs{"up", true, "u", "f", 9.0f, 2, true, {"w"}, false};
         }},
    };
    for (const auto& c : cases) {
        Prefs expected;
        c.expect(expected);
        const auto read = oj::from_text<Prefs>(c.text);
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.error();
        EXPECT_EQ(*read, expected) << c.text;
    }
}

// A count needs an integer token, so 2.0 and 3e0 fail though both are whole. The long array fails
// on its tenth value, as there are nine fields, and the value of an unknown key must still be
// valid JSON.
TEST(Prefs, RefusesTheWholeFileForOneBadEntry) {
    const char* const cases[] = {
        "{\"sheetsInNewWorkbook\": 2.0}",
        "{\"sheetsInNewWorkbook\": 3e0}",
        "{\"sheetsInNewWorkbook\": -1}",
        "{\"userName\": \"a\", \"userName\": \"b\"}",
        "{\"autocomplete\": null}",
        "{\"defaultFontSize\": \"11\"}",
        "{\"r1c1\": 1}",
        "{\"userDictionary\": [\"a\", 3]}",
        "{\"userDictionary\": \"a\"}",
        "[\"down\", true, \"u\", \"f\", 11, 1, false, [], true, 0]",
        "{} {}",
        "{\"future\": [1,]}",
        "\"down\"",
        "",
    };
    for (const char* text : cases) EXPECT_FALSE(oj::from_text<Prefs>(text).ok()) << text;
}

TEST(Prefs, DuplicateKeyNamesTheField) {
    const auto read = oj::from_text<Prefs>("{\"userName\": \"a\", \"userName\": \"b\"}");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("duplicate field `userName`"), std::string::npos) << read.error();
}

TEST(Prefs, ReadsBackEveryRecordItWrites) {
    // The sizes include 0.1f, which has no exact binary form, the largest finite float and the
    // smallest subnormal.
    const Prefs records[] = {
        Prefs{},
        Prefs{"", false, "\"quoted\"\n\\", "Noto Sans", 0.1f, 0, true, {"a", "", "\xC3\xA9t\xC3\xA9"}, false},
        Prefs{"right", true, "u", "f", 3.4028235e38f, 300, false, {}, true},
        Prefs{"down", true, "u", "f", 1e-45f, 7, false, {"x"}, true},
        Prefs{"down", true, "u", "f", -0.0f, 1, false, {}, true},
    };
    for (const Prefs& prefs : records) {
        const std::string text = text_of(prefs);
        const auto back = oj::from_text<Prefs>(text);
        ASSERT_TRUE(back.ok()) << text << ": " << back.error();
        EXPECT_EQ(*back, prefs) << text;
    }
}

}  // namespace
