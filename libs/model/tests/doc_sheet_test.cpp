/*
 * Checks that a Sheet survives the trip to JSON text and back, and that the reader accepts or
 * refuses edited text with the expected message. A test builds a sheet, turns it into text with
 * `text_of`, often changes one key through `with_key`, and reads the result with `from_text`.
 * Equality is mostly judged by writing the sheet that was read and comparing the two texts. The
 * positional array form is derived from the written key order, so a reordered or added key affects
 * those tests as well as the key list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "json_forms.h"
#include "orlith_model/doc/sheet.h"

namespace oj = orlith_core::json;
using orlith_core::Shared;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::CellPicture;
using orlith_model::sheet::Sheet;
using orlith_model::sheet::SheetViewMode;
using orlith_model::sheet::Visibility;
using orlith_model::testing::text_of;
using orlith_model::testing::with_key;

namespace {

// Parses into `ordered_json` because it keeps the keys in text order; plain `nlohmann::json` would
// sort them and hide a change in the writer's order.
std::vector<std::string> keys_of(const std::string& text) {
    const auto doc = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items()) keys.push_back(key);
    return keys;
}

// Pins the 33 keys of a new sheet and their order. An unset optional such as `freeze` is written
// as null, while an empty picture map loses its key altogether.
TEST(SheetJson, NewSheetLeavesOutPicturesAndEditRangesAndReadsBackEqual) {
    const Sheet sheet = Sheet::make("Sheet1");
    const std::string text = text_of(sheet);
    const std::vector<std::string> expected = {
        "name",          "cells",          "cols",          "rows",          "default_col_width",
        "default_row_height", "merges",     "freeze",        "tab_color",     "visibility",
        "show_gridlines", "show_headings", "show_formulas", "show_zeros",    "right_to_left",
        "zoom",          "cond_formats",   "validations",   "tables",        "autofilter",
        "comments",      "hyperlinks",     "charts",        "images",        "shapes",
        "sparklines",    "slicers",        "pivots",        "protection",    "print",
        "view_active",   "view_top_left",  "view"};
    EXPECT_EQ(keys_of(text), expected);
    const auto doc = nlohmann::ordered_json::parse(text);
    EXPECT_TRUE(doc["freeze"].is_null());
    EXPECT_TRUE(doc["tab_color"].is_null());
    EXPECT_TRUE(doc["autofilter"].is_null());
    EXPECT_TRUE(doc["protection"].is_null());
    EXPECT_EQ(doc["comments"], nlohmann::ordered_json::object());
    EXPECT_EQ(doc["view"], "normal");
    // Searched in the raw text because a parsed 64 compares equal to 64.0, so only the text shows
    // that the fraction is written.
    EXPECT_NE(text.find("\"default_col_width\": 64.0"), std::string::npos);

    const auto back = oj::from_text<Sheet>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(text_of(*back), text);
}

// Pictures are written only when there are some, and then their key sits at index 2, between
// `cells` and `cols`. The spill range is set just to prove that it does not come back.
TEST(SheetJson, RoundTripsPicturesAndKeepsNoSpills) {
    Sheet sheet = Sheet::make("Data");
    sheet.set_picture(2, 1, Shared<CellPicture>(CellPicture{{1, 2, 3}, "image/png", "dot"}));
    sheet.set_cell(0, 0, Cell{Value::number(4), {}, 0});
    sheet.freeze = std::pair{2u, 1u};
    sheet.merges.push_back(RangeRef{{0, 0}, {1, 1}});
    sheet.visibility = Visibility::VeryHidden;
    sheet.view = SheetViewMode::PageBreakPreview;
    const auto spilled = orlith_core::value::Array::column({Value::number(1), Value::number(2)});
    ASSERT_TRUE(sheet.spill_ranges.make_mut().set(CellRef{5, 5}, Shared<orlith_core::value::Array>(spilled)));
    const std::string text = text_of(sheet);
    EXPECT_EQ(keys_of(text)[2], "cell_pictures");

    const auto back = oj::from_text<Sheet>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(text_of(*back), text);
    // Matching texts cannot prove this on their own: if spills were both written and read, the two
    // texts would still agree.
    EXPECT_TRUE(back->spill_ranges->empty());
    ASSERT_EQ(back->cell_pictures->size(), 1u);
    EXPECT_EQ(back->cell_pictures->begin()->second->alt, "dot");
}

TEST(SheetJson, PicturePairsKeepTheLaterPairForACellAndMustHoldTwoItems) {
    const std::string base = text_of(Sheet::make("S"));
    // Deliberately stops inside the `alt` string. Each use below appends the rest of the string, a
    // closing quote and a brace.
    const std::string picture = R"({"data": "AQI=", "mime": "image/png", "alt": ")";
    const std::string cell = R"({"row": 1, "col": 1})";
    const auto two = oj::from_text<Sheet>(with_key(
        base, "cell_pictures", "[[" + cell + "," + picture + "first\"}], [" + cell + "," + picture + "second\"}]]"));
    ASSERT_TRUE(two) << two.error();
    ASSERT_EQ(two->cell_pictures->size(), 1u);
    EXPECT_EQ(two->cell_pictures->at(CellRef{1, 1})->alt, "second");

    const auto short_pair = oj::from_text<Sheet>(with_key(base, "cell_pictures", "[[" + cell + "]]"));
    ASSERT_FALSE(short_pair);
    EXPECT_TRUE(short_pair.error().starts_with("invalid length 1, expected a tuple of size 2")) << short_pair.error();
    // The third item is not reported as a wrong length: the pair reader takes two items and then
    // meets leftover text. A pair that is too short does give a length error.
    const auto long_pair =
        oj::from_text<Sheet>(with_key(base, "cell_pictures", "[[" + cell + "," + picture + "\"}, 3]]"));
    ASSERT_FALSE(long_pair);
    EXPECT_TRUE(long_pair.error().starts_with("trailing characters")) << long_pair.error();
}

// JSON has no literal for infinity or NaN, so the writer puts the default size in their place,
// here 64 and 20, and the text stays readable.
TEST(SheetJson, NonFiniteDefaultSizesAreWrittenAsTheDefaults) {
    Sheet sheet = Sheet::make("S");
    sheet.default_col_width = std::numeric_limits<float>::infinity();
    sheet.default_row_height = std::numeric_limits<float>::quiet_NaN();
    const auto back = oj::from_text<Sheet>(text_of(sheet));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->default_col_width, 64.0f);
    EXPECT_EQ(back->default_row_height, 20.0f);
}

// An empty third argument to `with_key` drops the key, so the loop removes seven keys that a
// reader must be able to do without.
TEST(SheetJson, ReadsOptionalKeysAsTheirDefaults) {
    std::string text = text_of(Sheet::make("S"));
    for (const char* key : {"view", "slicers", "pivots", "freeze", "tab_color", "autofilter", "protection"})
        text = with_key(text, key, "");
    // `freeze` comes back as a two-item list. The zoom of 1000 must be kept as given, not clamped,
    // and the unknown `extra` key must be skipped together with its nested content.
    text = with_key(text, "freeze", "[2, 1]");
    text = with_key(text, "zoom", "1000");
    text = with_key(text, "extra", R"({"nested": [1, {"x": null}]})");
    const auto back = oj::from_text<Sheet>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->view, SheetViewMode::Normal);
    EXPECT_EQ(back->freeze, (std::pair{2u, 1u}));
    EXPECT_EQ(back->zoom, 1000);
    EXPECT_FALSE(back->protection.has_value());
}

TEST(SheetJson, ReaderFailures) {
    const std::string base = text_of(Sheet::make("S"));
    auto doc = nlohmann::ordered_json::parse(base);
    // Builds the positional form cut to 27 values: the first 26 written keys, `name` to
    // `sparklines`, plus the empty list standing in for the pictures. The expected message still
    // says length 29, because `slicers` and `pivots` at positions 27 and 28 are filled with
    // defaults and `protection` at position 29 is the first that is not. In the object form a
    // dropped `protection` is accepted.
    nlohmann::ordered_json first_27 = nlohmann::ordered_json::array();
    for (const auto& [key, value] : doc.items()) {
        if (first_27.size() < 27) first_27.push_back(value);
        if (key == "cells") first_27.push_back(nlohmann::ordered_json::array());  // "cell_pictures"
    }

    struct Case {
        std::string text;
        std::string message;
    };
    // With both `name` and `print` gone, the error names `name`, the earlier field. 70000 fails
    // because a u16 ends at 65535.
    const Case cases[] = {
        {with_key(base, "zoom", ""), "missing field `zoom`"},
        {with_key(with_key(base, "name", ""), "print", ""), "missing field `name`"},
        {with_key(base, "zoom", "70000"), "invalid value: integer `70000`, expected u16"},
        {with_key(base, "visibility", R"("hidden")"),
         "unknown variant `hidden`, expected one of `Visible`, `Hidden`, `VeryHidden`"},
        {with_key(base, "view", R"({"page": null})"),
         "unknown variant `page`, expected one of `normal`, `pageLayout`, `pageBreakPreview`"},
        {with_key(base, "hyperlinks", R"({"B2:C3": {"target": "", "tooltip": null, "external": false}})"),
         "invalid cell reference `B2:C3`"},
        {first_27.dump(), "invalid length 29, expected struct Sheet with 36 elements"},
        {"5", "invalid type: integer `5`, expected struct Sheet"},
    };
    for (const auto& c : cases) {
        const auto read = oj::from_text<Sheet>(c.text);
        ASSERT_FALSE(read) << c.message;
        // The " at line " suffix ties the whole message down, while the position stays open
        // because it depends on the length of the base text.
        EXPECT_TRUE(read.error().starts_with(c.message + " at line ")) << read.error();
    }
    // Cuts the final newline and brace from the text, then adds a second `zoom` and closes the
    // object again. A repeated field is an error here, unlike a repeated cell in `cell_pictures`,
    // where the later pair wins.
    const std::string zoom_twice = base.substr(0, base.size() - 2) + ",\n  \"zoom\": 1\n}";
    const auto twice = oj::from_text<Sheet>(zoom_twice);
    ASSERT_FALSE(twice);
    EXPECT_TRUE(twice.error().starts_with("duplicate field `zoom`")) << twice.error();
}

// Stops before `view`, so the list holds 32 written values plus two placeholders, 34 in all. The
// source sheet uses PageLayout, so reading Normal proves that the value comes from the default and
// not from the sheet.
TEST(SheetJson, ArrayFormOf34ReadsWithTheNormalView) {
    Sheet sheet = Sheet::make("S");
    sheet.view = SheetViewMode::PageLayout;
    const auto doc = nlohmann::ordered_json::parse(text_of(sheet));
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const auto& [key, value] : doc.items()) {
        if (key == "view") break;
        values.push_back(value);
        // The two keys a new sheet leaves out still hold their places in the list.
        if (key == "cells" || key == "protection") values.push_back(nlohmann::ordered_json::array());
    }
    // Fails first if the writer gains or loses a key, since from then on the values would sit in
    // the wrong positions.
    ASSERT_EQ(values.size(), 34u);
    const auto back = oj::from_text<Sheet>(values.dump());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->view, SheetViewMode::Normal);
    EXPECT_EQ(back->name, "S");
}

}  // namespace
