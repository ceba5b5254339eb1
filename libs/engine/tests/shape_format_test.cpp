/*
 * Checks the commands that fill, outline and rotate shapes, and the fill command's other target, a
 * chart series. shapes_and_chart() builds a fresh sheet with known colours, `exec` runs a command
 * and returns its answer as text, and colours() condenses the sheet into one line, so a case also
 * shows that everything it did not aim at stayed the same. Undo counts are checked with it: a
 * command that succeeds adds one step and a failing one adds none.
 */
#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Chart;
using orlith_model::features::Series;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;

// Hex digits come without leading zeros, so 0x00B050 reads `B050` and 0x00FF00 reads `FF00` in the
// expected texts. A kind other than Rgb and Auto reads `theme`.
std::string color_text(const Color& c) {
    if (c.kind() != Color::Kind::Rgb) return c.kind() == Color::Kind::Auto ? "auto" : "theme";
    std::ostringstream out;
    out << std::hex << std::uppercase << c.rgb();
    return out.str();
}

Shape shape_of(std::uint32_t id, ShapeKind kind) {
    Shape shape;
    shape.id = id;
    shape.kind = kind;
    // Fill and line differ, so a command that writes to the wrong one shows up in the text.
    shape.fill = Color::Rgb(0x111111);
    shape.line = Color::Rgb(0x222222);
    return shape;
}

// Shapes 2 (a rectangle) and 7 (an ellipse, at the front) and chart 5 with two series.
Session shapes_and_chart(bool with_shapes = true, bool with_chart = true) {
    auto book = book_of({"Sheet1"});
    auto& sheet = *book.sheet_mut(0);
    // The order matters: the last shape in the list is the one in front, and commands given no
    // usable id pick it.
    if (with_shapes) sheet.shapes = {shape_of(2, ShapeKind::Rectangle), shape_of(7, ShapeKind::Ellipse)};
    if (with_chart) {
        Chart chart;
        chart.id = 5;
        // Neither series has a colour of its own yet, which colours() prints as `-`.
        chart.series = {Series{}, Series{}};
        sheet.charts = {chart};
    }
    return session_with(std::move(book));
}

// "2:fill/line 7:fill/line | series colours".
std::string colours(const Session& session) {
    std::string out;
    for (const Shape& s : sheet_at(session).shapes)
        out += std::to_string(s.id) + ":" + color_text(s.fill) + "/" + color_text(s.line) + " ";
    out += "|";
    // Series of all charts run together in one list, in order, without the chart's id.
    for (const Chart& chart : sheet_at(session).charts)
        for (const Series& series : chart.series) out += " " + (series.color ? color_text(*series.color) : "-");
    return out;
}

TEST(ShapeFormat, FillAndOutlineReachTheShapeOrTheChartSeries) {
    // The starting state. It is compared again after the loop, so the expected texts can be read
    // as changes against it.
    const std::string untouched = "2:111111/222222 7:111111/222222 | - -";
    const struct {
        const char* command;
        // Blanks, repeated `#` signs and lower case are accepted in a colour, and of eight digits
        // the first two are dropped: `80C00000` gives C00000. A colour that cannot be read, is a
        // number or is absent gives automatic, not an error.
        json params;
        // Fill goes to a shape only when `kind` is exactly `shape`; `Shape` reaches the chart,
        // where series 0 is the default. Outline goes to a shape whatever `kind` says. The id
        // 4294967296 is 2^32, which cut to 32 bits would be 0; it has to fail as unknown instead.
        std::string expected;
    } cases[] = {
        {"chart.shapeFill", {{"kind", "shape"}, {"color", "#C00000"}}, "2:111111/222222 7:C00000/222222 | - -"},
        {"chart.shapeFill", {{"kind", "shape"}, {"id", 2}, {"color", " ##c00000 "}},
         "2:C00000/222222 7:111111/222222 | - -"},
        {"chart.shapeFill", {{"kind", "shape"}, {"color", "80C00000"}}, "2:111111/222222 7:C00000/222222 | - -"},
        {"chart.shapeFill", {{"kind", "shape"}, {"color", "none"}}, "2:111111/222222 7:auto/222222 | - -"},
        {"chart.shapeFill", {{"kind", "shape"}, {"color", "#12"}}, "2:111111/222222 7:auto/222222 | - -"},
        {"chart.shapeFill", {{"kind", "shape"}, {"color", 0xC00000}}, "2:111111/222222 7:auto/222222 | - -"},
        {"chart.shapeFill", {{"kind", "shape"}}, "2:111111/222222 7:auto/222222 | - -"},
        // Only a whole number written without a fraction is an id; anything else means the front shape.
        {"chart.shapeFill", {{"kind", "shape"}, {"id", 2.0}, {"color", "00FF00"}},
         "2:111111/222222 7:FF00/222222 | - -"},
        {"chart.shapeFill", {{"kind", "shape"}, {"id", "2"}, {"color", "00FF00"}},
         "2:111111/222222 7:FF00/222222 | - -"},
        {"chart.shapeFill", {{"kind", "Shape"}, {"color", "#C00000"}}, "2:111111/222222 7:111111/222222 | C00000 -"},
        {"chart.shapeFill", {{"series", 1}, {"color", "#C00000"}}, "2:111111/222222 7:111111/222222 | - C00000"},
        {"chart.shapeFill", {{"kind", "shape"}, {"id", 99}, {"color", "#C00000"}},
         "error: invalid parameters for `shape`: no such shape"},
        {"chart.shapeFill", {{"kind", "shape"}, {"id", 4294967296}}, "error: invalid parameters for `shape`: no such shape"},
        {"chart.shapeOutline", {{"color", "#00B050"}}, "2:111111/222222 7:111111/B050 | - -"},
        {"chart.shapeOutline", {{"kind", "chart"}, {"id", 2}, {"color", "#00B050"}},
         "2:111111/B050 7:111111/222222 | - -"},
        {"chart.shapeOutline", {{"id", 2}, {"color", "teal"}}, "2:111111/auto 7:111111/222222 | - -"},
        {"chart.shapeOutline", {{"id", 99}}, "error: invalid parameters for `shape`: no such shape"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so no colour or undo step carries over.
        Session session = shapes_and_chart();
        const std::string answer = exec(session, c.command, c.params);
        // A failing case is compared by its error text, any other by the colours it leaves.
        EXPECT_EQ(answer.starts_with("error") ? answer : colours(session), c.expected)
            << c.command << " " << c.params.dump();
        // A colour that falls back to automatic is still a change and adds its undo step.
        EXPECT_EQ(session.active_doc()->undo.size(), answer.starts_with("error") ? 0u : 1u) << c.params.dump();
    }
    EXPECT_EQ(untouched, colours(shapes_and_chart()));
}

TEST(ShapeFormat, SheetsWithoutTheTargetFail) {
    const struct {
        bool shapes;
        bool chart;
        const char* command;
        // No shape exists in the first three cases, so they fail with an id and without one alike.
        // The last case has shapes but no chart, and without `kind` the fill looks for a chart.
        json params;
        const char* expected;
    } cases[] = {
        {false, true, "chart.shapeFill", {{"kind", "shape"}}, "error: invalid parameters for `shape`: no such shape"},
        {false, true, "chart.shapeOutline", {{"id", 2}}, "error: invalid parameters for `shape`: no such shape"},
        {false, true, "arrange.rotate", json::object(), "error: invalid parameters for `shape`: no such shape"},
        {true, false, "chart.shapeFill", {{"color", "#C00000"}}, "error: invalid parameters for `chart`: no chart on this sheet"},
    };
    for (const auto& c : cases) {
        Session session = shapes_and_chart(c.shapes, c.chart);
        EXPECT_EQ(exec(session, c.command, c.params), c.expected) << c.command;
        EXPECT_TRUE(session.active_doc()->undo.empty());
    }
}

TEST(ShapeFormat, RotateSwapsTheSidesAndKeepsTheCorner) {
    Session session = shapes_and_chart();
    {
        // Set directly in the workbook, so no undo step is made. The block ends the reference
        // before the commands run, since they may replace the workbook it points into.
        auto& shape = session.active_doc()->wb.make_mut().sheet_mut(0)->shapes[0];
        // Row 3 and column 2 count from 0, which is C4 in the expected text.
        shape.anchor.cell = {3, 2};
        shape.anchor.dx = 3;
        shape.anchor.dy = 5;
        shape.anchor.width = 100;
        shape.anchor.height = 40;
    }
    // Looks the shape up again at each call, so it reads the workbook as the last command left it.
    const auto anchor = [&session] {
        const auto& a = sheet_at(session).shapes[0].anchor;
        std::ostringstream out;
        out << a.cell.a1() << " " << a.dx << "," << a.dy << " " << a.width << "x" << a.height;
        return out.str();
    };
    EXPECT_EQ(exec(session, "arrange.rotate", {{"id", 2}}), "null");
    // Width and height trade places, 100x40 to 40x100, while the corner cell and its offsets 3,5
    // stay.
    EXPECT_EQ(anchor(), "C4 3,5 40x100");
    // A second turn restores 100x40; `flip` does not alter the anchor.
    EXPECT_EQ(exec(session, "arrange.rotate", {{"id", 2}, {"kind", "shape"}, {"flip", "horizontal"}}), "null");
    EXPECT_EQ(anchor(), "C4 3,5 100x40");
    EXPECT_EQ(session.active_doc()->undo.back().label, "Rotate");
    // Ids 2 and 7 exist, so 3 must fail rather than fall back to the front shape.
    EXPECT_EQ(exec(session, "arrange.rotate", {{"id", 3}}), "error: invalid parameters for `shape`: no such shape");
}

}  // namespace
