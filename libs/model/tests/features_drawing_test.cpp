/*
 * Checks how shapes, their formats and images are written to JSON and read back, including older
 * or shortened forms of the text. The helpers at the top supply a valid anchor and a valid shape
 * into which a test inserts only the members it is about. Writing goes through to_text into a
 * string and reading through from_text, after which records are compared whole or an error message
 * is matched by its start. Tests share nothing but those helpers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "orlith_model/features/drawing.h"
#include "orlith_model/doc/drawing.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using style::Color;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A complete anchor with its cell in array form. It is spliced into larger texts, so it must
// remain a valid JSON object by itself.
constexpr const char* ANCHOR = R"({"cell": [1, 2], "dx": 0, "dy": 0, "width": 96, "height": 48})";

// The members argument is placed directly before the closing brace, so it must be empty or begin
// with a comma. Naming a member that is already there, such as `fill`, produces a duplicate on
// purpose.
std::string shape_text(const std::string& members) {
    return std::string(R"({"id": 4, "kind": "Ellipse", "anchor": )") + ANCHOR +
           R"(, "fill": "Auto", "line": {"Rgb": 6316128}, "text": "hi")" + members + "}";
}

// Uses EXPECT rather than ASSERT because googletest's fatal checks return without a value and so
// cannot stand in a function that returns a string.
std::string format_text(const ShapeFormat& format) {
    std::string text;
    EXPECT_TRUE(json::to_text(format, text));
    return text;
}

TEST(ShapeJson, MissingFormatReadsTheDefaultAndWritesEveryKey) {
    auto shape = json::from_text<Shape>(shape_text(""));
    ASSERT_TRUE(shape) << shape.error();
    EXPECT_EQ(shape->format, ShapeFormat{});
    // The colour is stored in the text as a decimal number: 6316128 is 96 * 65536 + 96 * 256 + 96,
    // and 96 is 0x60.
    EXPECT_EQ(shape->line, Color::Rgb(0x606060));
    // Unset optional values are written as null and unset strings as "". The compound, join and
    // miter limit of the line are the exception: they have no key until they are set.
    EXPECT_EQ(format_text(shape->format), R"({
  "no_line": false,
  "font_size": null,
  "bold": false,
  "italic": false,
  "font": null,
  "text_color": null,
  "text_outline": null,
  "align": null,
  "anchor": null,
  "line_width": null,
  "line_dash": "",
  "line_cap": ""
})");

    // An empty object and an empty array both stand for a format with nothing set.
    for (const char* empty : {R"(, "format": {})", R"(, "format": [])"}) {
        auto read = json::from_text<Shape>(shape_text(empty));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->format, ShapeFormat{}) << empty;
    }
    auto bold = json::from_text<Shape>(shape_text(R"(, "format": {"bold": true})"));
    ASSERT_TRUE(bold) << bold.error();
    ShapeFormat only_bold;
    only_bold.bold = true;
    EXPECT_EQ(bold->format, only_bold);
}

TEST(ShapeJson, FormatFieldsReadInEitherForm) {
    // An outline is a pair written as a two-element array. An enum value may be a plain string, as
    // for `anchor`, or an object whose single key is the name and whose value is null, as for
    // `align`.
    auto outlined = json::from_text<ShapeFormat>(
        R"({"text_outline": [{"Rgb": 16711680}, 1.5], "align": {"Right": null}, "anchor": "Bottom", "font_size": 12})");
    ASSERT_TRUE(outlined) << outlined.error();
    ASSERT_TRUE(outlined->text_outline);
    EXPECT_EQ(outlined->text_outline->first, Color::Rgb(0xFF0000));
    EXPECT_EQ(outlined->text_outline->second, 1.5f);
    EXPECT_EQ(outlined->align, ShapeTextAlign::Right);
    EXPECT_EQ(outlined->anchor, ShapeTextAnchor::Bottom);
    EXPECT_EQ(outlined->font_size, 12.0f);

    // Positions follow the order of the written keys: no_line, font_size, bold, italic, font.
    // Everything after the fifth element keeps its default, so a new field inserted in the middle
    // would change what such arrays mean.
    auto by_position = json::from_text<ShapeFormat>(R"([true, null, false, true, "Calibri"])");
    ASSERT_TRUE(by_position) << by_position.error();
    EXPECT_TRUE(by_position->no_line);
    EXPECT_TRUE(by_position->italic);
    EXPECT_EQ(by_position->font, "Calibri");
    EXPECT_FALSE(by_position->text_color);
}

TEST(ShapeJson, EveryKindRoundTripsWithAFullFormat) {
    // Freeform serves as the upper bound, so a kind placed after it in the enum would not be
    // covered until this bound is moved.
    for (std::uint8_t k = 0; k <= static_cast<std::uint8_t>(ShapeKind::Freeform); ++k) {
        Shape shape;
        // The largest 32-bit value, which a signed 32-bit read would not hold.
        shape.id = 4294967295u;
        shape.kind = static_cast<ShapeKind>(k);
        shape.anchor.cell = {3, 4};
        shape.anchor.width = 120.5f;
        shape.fill = Color::Rgb(0x040000);
        shape.line = Color::Theme(4, -250);
        // The quotes and the line feed must be escaped on writing and restored on reading.
        shape.text = "0.0,0.0;12.5,3.0 \"quoted\"\n";
        shape.format.no_line = true;
        shape.format.font_size = 10.5f;
        shape.format.font = "Segoe UI";
        shape.format.text_color = Color::Auto();
        shape.format.text_outline = {{Color::Theme(1, 0), 0.75f}};
        shape.format.align = ShapeTextAlign::Center;
        shape.format.anchor = ShapeTextAnchor::Middle;
        // Zero is a set width and must not come back as the absent value.
        shape.format.line_width = 0;
        shape.format.line_dash = "sysDash";
        shape.format.line_cap = "rnd";
        shape.format.line_compound = "dbl";
        shape.format.line_join = "miter";
        shape.format.line_miter_limit = 800000;
        shape.fill_mods = {{style::ColorModKind::Alpha, 50000}, {style::ColorModKind::Inv, 0}};
        shape.line_mods = {{style::ColorModKind::HueOff, -600000}};
        // The number of arguments depends on the verb: two for MoveTo, six for CubicTo, four for
        // ArcTo and none for Close. The second, default path checks that an entry without steps is
        // kept in the list.
        shape.paths = {ShapePath{2000, 1000, false, true,
                                 {{PathVerb::MoveTo, {0, 0}},
                                  {PathVerb::CubicTo, {1, 2, 3, 4, 5, 6}},
                                  {PathVerb::ArcTo, {5, 4, 0, 5400000}},
                                  {PathVerb::Close, {}}}},
                       ShapePath{}};
        shape.preset = ShapePreset{"star5", {{"adj", "val 19098"}}};
        std::string text;
        ASSERT_TRUE(json::to_text(shape, text));
        auto back = json::from_text<Shape>(text);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, shape) << text;
    }
}

// JSON has no infinity or NaN. An optional size can come back absent, but the outline is a pair
// that needs its second number, so there NaN becomes 0.0 and the colour is kept.
TEST(ShapeJson, NonFiniteSizesAreWrittenSoTheyReadBack) {
    ShapeFormat format;
    format.font_size = std::numeric_limits<float>::infinity();
    format.text_outline = {{Color::Rgb(0xFF0000), std::numeric_limits<float>::quiet_NaN()}};
    auto back = json::from_text<ShapeFormat>(format_text(format));
    ASSERT_TRUE(back) << format_text(format) << ": " << back.error();
    EXPECT_FALSE(back->font_size);
    ASSERT_TRUE(back->text_outline);
    EXPECT_EQ(back->text_outline->second, 0.0f);
    // Four spaces and no comma after the number place it as the last element of the nested outline
    // array.
    EXPECT_THAT(format_text(format), HasSubstr("    0.0\n"));
}

TEST(ShapeJson, DebugTextIsTheTag) {
    EXPECT_EQ(name(ShapeKind::RoundedRectangle), "RoundedRectangle");
    EXPECT_EQ(name(ShapeKind::Ink), "Ink");
    EXPECT_EQ(name(ShapeKind::Freeform), "Freeform");
}

// A shape without modifiers, paths or geometry writes none of their keys, so documents
// of earlier versions read and write as before.
TEST(ShapeJson, ModifiersPathsAndGeometryAreWrittenOnlyWhenSet) {
    auto shape = json::from_text<Shape>(shape_text(""));
    ASSERT_TRUE(shape) << shape.error();
    std::string text;
    ASSERT_TRUE(json::to_text(*shape, text));
    for (const char* key :
         {"fill_mods", "line_mods", "paths", "preset", "line_compound", "line_join", "line_miter_limit"})
        EXPECT_THAT(text, ::testing::Not(HasSubstr(key)));
    // Modifier names start in lower case here, unlike the shape kinds. The path gives only `w` and
    // `steps`, so its `fill` must take the default, true.
    auto modified = json::from_text<Shape>(
        shape_text(R"(, "fill_mods": [["lumMod", 75000], ["alpha", 40000]],)"
                   R"( "paths": [{"w": 10, "steps": [["MoveTo", [1, 2]], ["Close", []]]}])"));
    ASSERT_TRUE(modified) << modified.error();
    EXPECT_EQ(modified->fill_mods,
              (std::vector<style::ColorMod>{{style::ColorModKind::LumMod, 75000},
                                            {style::ColorModKind::Alpha, 40000}}));
    ASSERT_EQ(modified->paths.size(), 1u);
    EXPECT_EQ(modified->paths[0].w, 10);
    EXPECT_TRUE(modified->paths[0].fill);
    EXPECT_EQ(modified->paths[0].steps,
              (std::vector<PathStep>{{PathVerb::MoveTo, {1, 2}}, {PathVerb::Close, {}}}));
    // An unknown modifier name makes the whole shape fail to read; it is not skipped the way an
    // unknown key is.
    EXPECT_FALSE(json::from_text<Shape>(shape_text(R"(, "fill_mods": [["glow", 1]])")));
    // Earlier documents held the file's own geometry text; they still read, without it.
    const auto earlier = json::from_text<Shape>(shape_text(R"(, "geometry": "<a:prstGeom prst=\"star5\"/>")"));
    ASSERT_TRUE(earlier) << earlier.error();
    EXPECT_FALSE(earlier->preset);
}

TEST(ImageJson, BytesRoundTripAsBase64) {
    Image image;
    image.id = 8;
    // Six bytes make eight base64 characters without padding: 89 50 4E gives iVBO and 47 00 FF
    // gives RwD/. The last byte brings in the slash, which tells the standard alphabet from the
    // URL one.
    image.data = SharedBytes(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 255});
    image.mime = "image/png";
    image.alt = "logo";
    std::string text;
    ASSERT_TRUE(json::to_text(image, text));
    EXPECT_THAT(text, HasSubstr(R"("data": "iVBORwD/")"));
    auto back = json::from_text<Image>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, image);

    auto empty = json::from_text<Image>(std::string(R"({"id": 1, "anchor": )") + ANCHOR +
                                        R"(, "data": "", "mime": "image/png", "alt": ""})");
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_TRUE(empty->data.empty());
    text.clear();
    ASSERT_TRUE(json::to_text(*empty, text));
    EXPECT_THAT(text, HasSubstr(R"("data": "")"));

    // The escapes in the raw string reach the JSON reader, which turns them into a line feed and a
    // tab. Those, the space and the equals sign in the middle are passed over, leaving the same
    // eight characters as above.
    auto spaced = json::from_text<Image>(std::string(R"({"id": 1, "anchor": )") + ANCHOR +
                                         R"(, "data": "iVBO\nRw =D/\t", "mime": "", "alt": ""})");
    ASSERT_TRUE(spaced) << spaced.error();
    EXPECT_EQ(spaced->data, image.data);
}

// Rows cover both record types. A text with several gaps reports the first in field order: the
// shape without `fill` and `text` is said to lack `fill`.
TEST(DrawingJson, ReadFailures) {
    struct Case {
        std::string text;
        const char* message;
        // False by default, so only the image rows have to set it.
        bool image = false;
    };
    const std::string image_start = std::string(R"({"id": 1, "anchor": )") + ANCHOR + R"(, "mime": "", "alt": "", )";
    const Case cases[] = {
        {image_start + R"("data": "iVBO-w==")", "invalid base64", true},
        {image_start + R"("data": "iVBO_w==")", "invalid base64", true},
        {image_start + R"("data": 5)", "invalid type: integer `5`, expected a string", true},
        {std::string("[1, ") + ANCHOR + R"(, "", ""])", "invalid length 4, expected struct Image with 5 elements", true},
        {"true", "invalid type: boolean `true`, expected struct Image", true},
        {R"({"id": 4, "kind": "textBox"})",
         "unknown variant `textBox`, expected one of `Rectangle`, `RoundedRectangle`, `Ellipse`, `Triangle`, `Line`, "
         "`Arrow`, `TextBox`, `Icon`, `Ink`"},
        {std::string(R"([4, "Line", )") + ANCHOR + R"(, "Auto", "Auto"])",
         "invalid length 5, expected struct Shape with 11 elements"},
        {std::string(R"({"id": 4, "kind": {"TextBox": null}, "anchor": )") + ANCHOR + R"(, "line": "Auto"})",
         "missing field `fill`"},
        {shape_text(R"(, "fill": "Auto")"), "duplicate field `fill`"},
        {shape_text(R"(, "format": {"text_outline": ["Auto", 1, 2]})"), "trailing characters"},
        {shape_text(R"(, "format": {"text_outline": ["Auto"]})"), "invalid length 1, expected a tuple of size 2"},
        {shape_text(R"(, "format": {"align": "center"})"),
         "unknown variant `center`, expected one of `Left`, `Center`, `Right`"},
        {shape_text(R"(, "format": [false, null, false, false, null, null, null, null, null, null, "", "", "", "", null, 1])"),
         "trailing characters"},
        {shape_text(R"(, "format": 3)"), "invalid type: integer `3`, expected struct ShapeFormat"},
    };
    for (const Case& c : cases) {
        // The error is taken without checking for success, so a row belongs in this table only if
        // its text is refused.
        const std::string error =
            c.image ? json::from_text<Image>(c.text).error() : json::from_text<Shape>(c.text).error();
        // Only the start is compared, so more may follow the message. The list of kinds above, for
        // example, ends at `Ink`, although Freeform is a kind as well.
        EXPECT_THAT(error, StartsWith(c.message)) << c.text;
    }
}

TEST(DrawingJson, ListsKeepTheirOrder) {
    std::vector<Shape> shapes(3);
    // Ids run 9, 8, 7, so a list sorted by id on the way would not compare equal.
    for (std::uint32_t i = 0; i < shapes.size(); ++i) shapes[i].id = 9 - i;
    std::string text;
    ASSERT_TRUE(json::to_text(shapes, text));
    auto back = json::from_text<std::vector<Shape>>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, shapes);

    text.clear();
    ASSERT_TRUE(json::to_text(std::vector<Image>{}, text));
    EXPECT_EQ(text, "[]");
}

}  // namespace
