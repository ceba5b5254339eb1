/*
 * Exercises the JSON form of styles, themes and style tables: values are written to text and read
 * back, malformed text is matched against exact error messages, and partial objects are merged
 * into an existing style. Most failing cases start from one compact text of the default style,
 * swap a single member in it and hand the result to the reader, so an error can be traced to that
 * member. Pretty-printed output is squeezed to the same compact form before it is compared. The
 * last tests take the route through in-memory JSON values instead of text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/json/value.h"
#include "orlith_model/doc/style.h"
#include "orlith_model/doc/style_merge.h"

using namespace orlith_model::style;
namespace json = orlith_core::json;

namespace {

template <typename T>
std::string write(const T& value) {
    // A failed write is recorded without leaving the helper, because the fatal ASSERT macros
    // cannot be used in a function that returns a value. The caller then goes on with whatever
    // text was produced.
    std::string out;
    EXPECT_TRUE(json::to_text(value, out));
    return out;
}

// The reader's message without its " at line L column C".
template <typename T>
std::string read_error(std::string_view text) {
    // A successful read returns a fixed phrase that matches none of the expected messages, so a
    // case that should fail but does not shows up as an ordinary mismatch. When a message has no
    // position, find gives npos and substr keeps the whole message.
    auto read = json::from_text<T>(text);
    if (read) return "read fine";
    const std::string& message = read.error();
    return message.substr(0, message.find(" at line "));
}

// The document text without the pretty printer's blanks and line ends.
std::string squeeze(std::string_view text) {
    // Blanks inside strings must survive, so the loop tracks whether it is within quotes. A quote
    // after a backslash does not toggle the state. For example, "a b": 1 becomes "a b":1, losing
    // just the blank after the colon.
    std::string out;
    bool in_string = false;
    char previous = 0;
    for (char c : text) {
        if (c == '"' && previous != '\\') in_string = !in_string;
        if (in_string || (c != ' ' && c != '\n')) out += c;
        previous = c;
    }
    return out;
}

// Has to be defined before DEFAULT_STYLE_JSON, which concatenates it six times: objects at
// namespace scope in one file are initialised in the order of their definitions.
const std::string DEFAULT_LINE = R"({"style":"None","color":"Auto"})";
// Member order matters here, since the text is compared as a string with the writer's output.
// Changing a default, or adding or reordering a member, means changing this text too, and
// default_with searches it for exact fragments.
const std::string DEFAULT_STYLE_JSON =
    R"({"font":{"name":"Calibri","size":11.0,"bold":false,"italic":false,"underline":"None","strike":false,)"
    R"("color":"Auto","vert":"Baseline"},"fill":{"pattern":"None","fg":"Auto","bg":"Auto"},"borders":{"left":)" +
    DEFAULT_LINE + R"(,"right":)" + DEFAULT_LINE + R"(,"top":)" + DEFAULT_LINE + R"(,"bottom":)" + DEFAULT_LINE +
    R"(,"diag_down":)" + DEFAULT_LINE + R"(,"diag_up":)" + DEFAULT_LINE +
    R"(},"align":{"h":"General","v":"Bottom","wrap":false,"shrink":false,"indent":0,"rotation":0},)"
    R"("num_fmt":"General","protection":{"locked":true,"hidden":false}})";

// The default style's text with one member replaced, e.g. ("\"indent\":0", "\"indent\":256").
std::string default_with(std::string_view from, std::string_view to) {
    // Works on a copy and replaces the first match, so the fragment must be long enough to hit the
    // intended member. If it is not found, the expectation fails and replace then throws
    // std::out_of_range for the npos position, which ends the test.
    std::string text = DEFAULT_STYLE_JSON;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

}  // namespace

TEST(StyleJson, DefaultStyleWritesEveryKeyInDeclaredOrder) {
    const std::string text = write(Style());
    // Pretty-printed: the size keeps its point, and each key has a line of its own.
    EXPECT_NE(text.find("\n    \"size\": 11.0,\n"), std::string::npos) << text;
    // The layout was checked on the raw text above; squeezing first lets this comparison cover key
    // order and values without depending on indentation.
    EXPECT_EQ(squeeze(text), DEFAULT_STYLE_JSON);
    EXPECT_EQ(json::from_text<Style>(text).value(), Style());
}

// The twelve colours are plain packed numbers in one array, not tagged objects like the colours of
// a style. The first, 16777215, is 0xFFFFFF.
TEST(StyleJson, DefaultThemeWritesItsColoursAsIntegers) {
    EXPECT_EQ(squeeze(write(Theme())),
              R"({"name":"Kestro","colors":[16777215,0,15263976,927809,1400962,15298866,1665828,1023701,)"
              R"(10496915,5154606,4618374,9855101],"major_font":"Calibri","minor_font":"Calibri"})");
    EXPECT_EQ(json::from_text<Theme>(write(Theme())).value(), Theme());
}

TEST(StyleJson, ColoursReadInEachForm) {
    struct Case {
        std::string text;
        Color color;
    };
    // Covers both spellings of the variant without data, a bare string and an object holding null,
    // and the upper limits of the payloads: 4294967295 for a 32-bit unsigned value, 255 and 32767
    // for the two theme numbers.
    const std::vector<Case> cases = {
        {R"("Auto")", Color::Auto()},
        {R"({"Auto": null})", Color::Auto()},
        {R"({"Rgb": 16711680})", Color::Rgb(0xFF0000)},
        {R"({"Rgb": 4294967295})", Color::Rgb(0xFFFFFFFF)},
        {R"({"Theme": [4, -250]})", Color::Theme(4, -250)},
        {R"({"Theme": [255, 32767]})", Color::Theme(255, 32767)},
    };
    for (const auto& c : cases) {
        // The trailing "vert" key ties the fragment to the font, as fills and border lines hold
        // colours of their own. It has to be put back in the replacement.
        const std::string text = default_with(R"("color":"Auto","vert")", R"("color":)" + c.text + R"(,"vert")");
        auto read = json::from_text<Style>(text);
        // Stops here on failure, since the next line dereferences the result.
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->font.color, c.color) << c.text;
        // The second half goes the other way: the colour is set in memory, written and read again,
        // so a writer and a reader that disagree on the form are caught even if reading alone
        // works.
        Style back;
        back.font.color = c.color;
        EXPECT_EQ(json::from_text<Style>(write(back)).value(), back) << c.text;
    }
    // Two different variants side by side in one fill show the tag and payload that the writer
    // picks: an array for the theme pair, a bare number for the RGB value.
    Style themed;
    themed.fill.fg = Color::Theme(4, -250);
    themed.fill.bg = Color::Rgb(0xFF0000);
    EXPECT_NE(squeeze(write(themed)).find(R"("fg":{"Theme":[4,-250]},"bg":{"Rgb":16711680})"), std::string::npos);
}

TEST(StyleJson, ReadingFailsWithTheReadersMessages) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Shared by the search and by with_color, so that colour cases alter the font's colour and
    // leave the other colours of the style at their defaults.
    const std::string color_at = R"("color":"Auto","vert")";
    auto with_color = [&](std::string_view color) {
        return default_with(color_at, R"("color":)" + std::string(color) + R"(,"vert")");
    };
    // Each text breaks one rule, and the message shows which check comes first. Renaming "h" to
    // "H" reports a missing `h`, because keys are case-sensitive and the unknown "H" is skipped.
    // The list of five numbers fails on its first element, 1, before its length matters. Numeric
    // cases sit just outside the range: 256 for u8, -32769 and 32768 for i16, 4294967296 for u32.
    // 1e39 is a valid double but exceeds the largest 32-bit float, about 3.4e38.
    const std::vector<Case> cases = {
        {default_with(R"(,"protection":{"locked":true,"hidden":false})", ""), "missing field `protection`"},
        {default_with(R"("h":"General")", R"("h":"General","h":"Left")"), "duplicate field `h`"},
        {default_with(R"("h":"General")", R"("H":"General")"), "missing field `h`"},
        {default_with(R"("h":"General")", R"("h":"Centre")"),
         "unknown variant `Centre`, expected one of `General`, `Left`, `Center`, `Right`, `Fill`, `Justify`, "
         "`CenterAcross`, `Distributed`"},
        {default_with(R"("underline":"None")", R"("underline":"single")"),
         "unknown variant `single`, expected one of `None`, `Single`, `Double`, `SingleAccounting`, "
         "`DoubleAccounting`"},
        {default_with(R"("left":{"style":"None","color":"Auto"})", R"("left":null)"),
         "invalid type: null, expected struct BorderLine"},
        {default_with(R"("indent":0)", R"("indent":256)"), "invalid value: integer `256`, expected u8"},
        {default_with(R"("indent":0)", R"("indent":1.5)"), "invalid type: floating point `1.5`, expected u8"},
        {default_with(R"("rotation":0)", R"("rotation":-32769)"), "invalid value: integer `-32769`, expected i16"},
        {default_with(R"("size":11.0)", R"("size":1e39)"),
         "invalid value: floating point `1000000000000000000000000000000000000000.0`, expected f32"},
        {default_with(R"("size":11.0)", R"("size":"11")"), "invalid type: string \"11\", expected f32"},
        {default_with(R"("num_fmt":"General")", R"("num_fmt":7)"), "invalid type: integer `7`, expected a string"},
        {R"([1, 2, 3, 4, 5])", "invalid type: integer `1`, expected struct Font"},
        {R"("Style")", "invalid type: string \"Style\", expected struct Style"},
        {with_color(R"({"Theme": [4]})"), "invalid length 1, expected tuple variant Color::Theme with 2 elements"},
        {with_color(R"({"Theme": []})"), "invalid length 0, expected tuple variant Color::Theme with 2 elements"},
        {with_color(R"({"Theme": 4})"), "invalid type: integer `4`, expected tuple variant Color::Theme"},
        {with_color(R"({"Theme": [256, 0]})"), "invalid value: integer `256`, expected u8"},
        {with_color(R"({"Theme": [4, 32768]})"), "invalid value: integer `32768`, expected i16"},
        {with_color(R"({"Rgb": -1})"), "invalid value: integer `-1`, expected u32"},
        {with_color(R"({"Rgb": 4294967296})"), "invalid value: integer `4294967296`, expected u32"},
        {with_color(R"("Rgb")"), "invalid type: string \"Rgb\", expected newtype variant"},
        {with_color(R"("auto")"), "unknown variant `auto`, expected one of `Auto`, `Rgb`, `Theme`"},
    };
    // Messages are compared whole, including the order of the variant names, so renaming or
    // reordering a variant needs the expected texts changed as well.
    for (const auto& c : cases) EXPECT_EQ(read_error<Style>(c.text), c.message) << c.text;
}

// Both texts hold three elements where two belong, once in a tuple variant and once in a record
// given as a list. Just the failure is checked, not its wording.
TEST(StyleJson, TooLongListsFailAtTheFirstSurplusElement) {
    const std::vector<std::string> texts = {
        default_with(R"("color":"Auto","vert")", R"("color":{"Theme":[4,0,1]},"vert")"),
        default_with(R"("protection":{"locked":true,"hidden":false})", R"("protection":[true,false,true])"),
    };
    for (const auto& text : texts) EXPECT_FALSE(json::from_text<Style>(text)) << text;
}

TEST(StyleJson, RecordsReadFromListsAndUnknownKeysAreSkipped) {
    const std::string line = R"(["None","Auto"])";
    // Holds the first five of a style's six members and leaves the outer list open. Closing it
    // directly gives a list that is one short; adding the protection pair first gives a complete
    // style.
    const std::string first_five =
        R"([["Calibri",11,false,false,"None",false,"Auto","Baseline"],["None","Auto","Auto"],[)" + line + "," +
        line + "," + line + "," + line + "," + line + "," + line + R"(],["General","Bottom",false,false,0,0],"General")";
    const std::string as_lists = first_five + R"(,[true,false]])";
    EXPECT_EQ(json::from_text<Style>(as_lists).value(), Style());
    // The first element is an object with a name and nothing else, so reading stops at the font's
    // missing size and never reaches the numbers, which would be wrong as well.
    EXPECT_EQ(read_error<Style>(R"([{"name":"Calibri"},2,3,4,5])"), "missing field `size`");

    EXPECT_EQ(read_error<Style>(first_five + "]"), "invalid length 5, expected struct Style with 6 elements");

    // The unknown member has a nested object and array as its value, so skipping it means passing
    // over a whole subtree, not a single token.
    const std::string commented = default_with(R"("num_fmt")", R"("comment":{"any":[1,2]},"num_fmt")");
    EXPECT_EQ(json::from_text<Style>(commented).value(), Style());

    const std::string single = default_with(R"("underline":"None")", R"("underline":{"Single":null})");
    EXPECT_EQ(json::from_text<Style>(single)->font.underline, Underline::Single);
}

TEST(StyleJson, FontSizesKeepTheirFloatAndNeverWriteWhatCannotBeRead) {
    Style s;
    s.font.size = 10.1f;
    // The text must be the short form of the 32-bit value. Widened to double first, 10.1f would
    // print as 10.100000381469727.
    EXPECT_NE(write(s).find("\"size\": 10.1,"), std::string::npos);
    EXPECT_EQ(json::from_text<Style>(write(s))->font.size, 10.1f);

    // JSON has no notation for NaN or infinity. The writer puts the default 11.0 in their place,
    // which keeps the output readable at the price of the original value.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        s.font.size = bad;
        EXPECT_NE(write(s).find("\"size\": 11.0,"), std::string::npos);
        EXPECT_TRUE(json::from_text<Style>(write(s)));
    }

    // The sign has to be tested with signbit, as -0.0 == 0.0 holds and a plain comparison would
    // pass either way.
    const auto negative_zero = json::from_text<Style>(default_with(R"("size":11.0)", R"("size":-0.0)"));
    EXPECT_FALSE(std::signbit(negative_zero->font.size));
    const auto huge = json::from_text<Style>(default_with(R"("size":11.0)", R"("size":3.4028235e38)"));
    EXPECT_EQ(huge->font.size, std::numeric_limits<float>::max());
}

TEST(StyleJson, ThemeColoursMustBeTwelveIntegers) {
    const std::string theme = write(Theme());
    // Cuts out the array with both brackets, hence the + 1. This relies on the first '[' and the
    // first ']' in the theme text belonging to the colours.
    const std::string colors = theme.substr(theme.find('['), theme.find(']') - theme.find('[') + 1);
    auto with_colors = [&](std::string_view replacement) {
        std::string text = theme;
        return text.replace(text.find(colors), colors.size(), replacement);
    };
    // Eleven and thirteen entries bracket the required twelve. In the later negative case the
    // count is right, so the last entry's sign is what fails.
    EXPECT_EQ(read_error<Theme>(with_colors("[1,2,3,4,5,6,7,8,9,10,11]")),
              "invalid length 11, expected an array of length 12");
    EXPECT_FALSE(json::from_text<Theme>(with_colors("[1,2,3,4,5,6,7,8,9,10,11,12,13]")));
    EXPECT_EQ(read_error<Theme>(with_colors("[1,2,3,4,5,6,7,8,9,10,11,-12]")),
              "invalid value: integer `-12`, expected u32");
    EXPECT_EQ(read_error<Theme>(with_colors("{}")), "invalid type: map, expected an array of length 12");
    EXPECT_EQ(read_error<Theme>(R"(["Kestro"])"), "invalid length 1, expected struct Theme with 4 elements");
}

TEST(StyleJson, StyleTablesKeepTheirListAndReadWithoutAnIndex) {
    StyleTable table;
    Style bold;
    bold.font.bold = true;
    table.intern(bold);
    const std::string text = write(table);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("{\n  \"styles\": [\n", 0), 0u) << text;

    // Equal entries stay at their positions.
    const std::string doubled = "{\"styles\": [" + DEFAULT_STYLE_JSON + "," + DEFAULT_STYLE_JSON + "]}";
    StyleTable read = json::from_text<StyleTable>(doubled).value();
    ASSERT_EQ(read.size(), 2u);
    // Reading does not merge duplicates, because positions in the list are the ids that other data
    // refers to. After the index is rebuilt, interning the default finds the later of the two
    // equal entries, position 1.
    EXPECT_EQ(read, StyleTable::from_list({Style(), Style()}));
    read.rebuild_index();
    EXPECT_EQ(read.intern(Style()), 1u);

    EXPECT_EQ(json::from_text<StyleTable>(R"({"styles": []})")->size(), 0u);
    // The outer list stands for the table record and its one element is the list of styles, here
    // empty. A bare "[]" is therefore a record with no members and fails below.
    EXPECT_EQ(json::from_text<StyleTable>(R"([[]])")->size(), 0u);
    EXPECT_EQ(read_error<StyleTable>("{}"), "missing field `styles`");
    EXPECT_EQ(read_error<StyleTable>("[]"), "invalid length 0, expected struct StyleTable with 1 element");
    EXPECT_EQ(read_error<StyleTable>("7"), "invalid type: integer `7`, expected struct StyleTable");

    StyleTable round = json::from_text<StyleTable>(text).value();
    // Equality of tables also takes in whether the index is built, so the comparison would fail
    // without this call.
    round.rebuild_index();
    EXPECT_EQ(round, table);
}

TEST(StyleJson, InMemoryValuesSortKeysAndWidenTheSize) {
    Style s;
    s.font.size = 10.1f;
    nlohmann::json value;
    ASSERT_TRUE(json::to_value(s, value));
    std::vector<std::string> keys;
    for (const auto& [key, _] : value.items()) keys.push_back(key);
    // nlohmann::json keeps object keys sorted, so the declared order seen in the text form is lost
    // here.
    EXPECT_EQ(keys, (std::vector<std::string>{"align", "borders", "fill", "font", "num_fmt", "protection"}));
    const std::string font = value["font"].dump();
    EXPECT_EQ(font,
              R"({"bold":false,"color":"Auto","italic":false,"name":"Calibri","size":10.100000381469727,)"
              R"("strike":false,"underline":"None","vert":"Baseline"})");
    // Narrowing 10.100000381469727 back to a 32-bit float gives 10.1f again, so the widened size
    // does no harm to equality.
    EXPECT_EQ(json::from_value<Style>(value).value(), s);
    EXPECT_EQ(json::from_value<Style>(nlohmann::json::parse(DEFAULT_STYLE_JSON)).value(), Style());

    value["align"]["indent"] = 256;
    // The message is compared as it stands, without read_error: a value in memory has no line or
    // column to strip.
    EXPECT_EQ(json::from_value<Style>(value).error(), "invalid value: integer `256`, expected u8");
}

TEST(StyleJson, PartialStylesMergeIntoTheCurrentStyle) {
    Style current;
    current.font.name = "Arial";
    current.fill = Fill{PatternType::Solid, Color::Rgb(0x00FF00), Color::Auto()};

    auto merged = merge_partial_style(current, nlohmann::json::parse(
        R"({"font": {"bold": true, "color": {"Theme": [4, 0]}}, "fill": {"fg": {"Rgb": 255}}, "num_fmt": "0.00%"})"));
    ASSERT_TRUE(merged) << merged.error();
    // Starts from the current style, so members that the partial object leaves out, such as the
    // name "Arial" and the solid pattern, must come through unchanged.
    Style expected = current;
    expected.font.bold = true;
    expected.font.color = Color::Theme(4, 0);
    expected.fill.fg = Color::Rgb(255);
    expected.num_fmt = NumFmt("0.00%");
    EXPECT_EQ(*merged, expected);

    // A colour object replaces the string "Auto"; a string replaces a colour object.
    auto back = merge_partial_style(expected, nlohmann::json::parse(R"({"font": {"color": "Auto"}})"));
    EXPECT_EQ(back->font.color, Color::Auto());

    // One colour variant replaces another instead of merging tags.
    auto recoloured = merge_partial_style(expected, nlohmann::json::parse(R"({"font": {"color": {"Rgb": 255}}})"));
    // Merging the objects key by key would leave both a Theme and an Rgb tag in one colour, so the
    // new object has to replace the old one whole.
    ASSERT_TRUE(recoloured) << recoloured.error();
    EXPECT_EQ(recoloured->font.color, Color::Rgb(255));

    EXPECT_EQ(merge_partial_style(current, nlohmann::json::object()).value(), current);
    // The merged result passes through the same range checks as any other read: 300 does not fit
    // in u8. Likewise, null does not mean "reset this member"; it fails as the wrong type for a
    // fill.
    EXPECT_EQ(merge_partial_style(current, nlohmann::json::parse(R"({"align": {"indent": 300}})")).error(),
              "invalid value: integer `300`, expected u8");
    EXPECT_EQ(merge_partial_style(current, nlohmann::json::parse(R"({"fill": null})")).error(),
              "invalid type: null, expected struct Fill");
    EXPECT_FALSE(merge_partial_style(current, nlohmann::json::parse(R"("bold")")));
}
