/*
 * Tests the functions behind the Format Cells dialog without opening a window: a style written to
 * JSON and read back, the category of a number code, the border presets, the colour picks and the
 * parameters sent on. Each test calls the model on values it builds itself, and as_json gives the
 * JSON form of a style to compare with. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "orlith_core/json/value.h"
#include "orlith_model/doc/style.h"
#include "orlith_ui/dialogs/format_cells.h"

namespace {

using nlohmann::json;
using orlith_model::style::BorderLine;
using orlith_model::style::Borders;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::Fill;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
namespace model = orlith_ui::dialogs::format_cells_model;

// EXPECT and not ASSERT, because gtest's fatal assertions return without a value and do not
// compile in a function that returns json.
json as_json(const Style& style) {
    json out;
    EXPECT_TRUE(orlith_core::json::to_value(style, out));
    return out;
}

TEST(FormatCellsModel, StyleReadsBackOrFallsToTheDefault) {
    Style italic;
    italic.font.italic = true;
    italic.align.rotation = 255;
    json values = json::object();
    model::write_style(values, italic);
    EXPECT_EQ(model::read_style(values), italic);
    EXPECT_EQ(values["style"], as_json(italic));

    // A missing key, a wrong type, a wrong type one level down, null and a non-object are tried;
    // each must give the whole default style, not an error or a half-read one.
    for (const json& unreadable : {json::object(), json{{"style", 5}}, json{{"style", {{"font", "Arial"}}}},
                                   json{{"style", nullptr}}, json::array()})
        EXPECT_EQ(model::read_style(unreadable), Style{}) << unreadable;
}

TEST(FormatCellsModel, CategoryOfACodeIsTheOneThatGivesItExactly) {
    // The whole code has to match: "0.00" is Number, but "0.000", one digit longer, has no
    // category.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"0.00%", "Percentage"}, {"General", "General"}, {"@", "Text"}, {"m/d/yyyy", "Short Date"},
        {"0.00", "Number"},      {"0.000", std::nullopt}, {"0%", std::nullopt}, {"", std::nullopt},
        // A category's name is no code of it.
        {"Percentage", std::nullopt},
    };
    for (const auto& [code, category] : cases) EXPECT_EQ(model::category_of(code), category) << code;
}

TEST(FormatCellsModel, NoneThenOutlineGivesFourThinAutomaticEdges) {
    Borders borders;
    borders.top = {BorderStyle::Double, Color::Rgb(0xFF0000)};
    borders.diag_down = {BorderStyle::Thick, Color::Rgb(0x00FF00)};
    Borders outlined = borders;
    model::outline_edges(outlined);
    const BorderLine thin{BorderStyle::Thin, Color::Auto()};
    EXPECT_EQ(outlined.top, thin);
    EXPECT_EQ(outlined.left, thin);
    EXPECT_EQ(outlined.diag_down, borders.diag_down) << "Outline leaves the diagonals";

    model::none_edges(borders);
    // None clears the diagonals too, which Outline alone keeps, so None followed by Outline gives
    // the same borders whatever stood before.
    EXPECT_EQ(borders, Borders{});
    model::outline_edges(borders);
    EXPECT_EQ(borders, (Borders{thin, thin, thin, thin, {}, {}}));
}

TEST(FormatCellsModel, PalettePicksSetFillAndFontColours) {
    // Pattern and both colours start out set, so a pick that left one of them behind would fail.
    Fill red_on_blue{PatternType::Gray50, Color::Rgb(0xFF0000), Color::Rgb(0x0000FF)};
    struct Case {
        std::string_view pick;
        Fill fill;
        Color font;
    };
    // An eight-digit pick loses its leading pair: "8000FF00" gives 00FF00. Text that is no hex
    // colour, such as "red", still makes the fill solid but with the automatic colour.
    const Case cases[] = {
        {"none", {PatternType::None, Color::Auto(), Color::Auto()}, Color::Auto()},
        {"#FF0000", {PatternType::Solid, Color::Rgb(0xFF0000), Color::Auto()}, Color::Rgb(0xFF0000)},
        {"8000FF00", {PatternType::Solid, Color::Rgb(0x00FF00), Color::Auto()}, Color::Rgb(0x00FF00)},
        {"red", {PatternType::Solid, Color::Auto(), Color::Auto()}, Color::Auto()},
    };
    for (const Case& c : cases) {
        Fill fill = red_on_blue;
        model::fill_pick(fill, c.pick);
        EXPECT_EQ(fill, c.fill) << c.pick;
        EXPECT_EQ(model::font_colour_pick(c.pick), c.font) << c.pick;
    }
}

TEST(FormatCellsModel, ParamsAreTheStyleAlone) {
    const json style = as_json(Style{});
    EXPECT_EQ(model::params({{"style", style}, {"tab", "Font"}}), json({{"style", style}}));
    // The style is passed on unread, so even a string goes through; just a missing style gives no
    // parameters.
    EXPECT_EQ(model::params({{"style", "junk"}}), json({{"style", "junk"}}));
    EXPECT_EQ(model::params(json::object()), std::nullopt);
}

}  // namespace
