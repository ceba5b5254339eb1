/*
 * Drives the drawing commands through a session and compares their answers, JSON text or a line
 * starting with "error", with literals. A stroke becomes a shape whose text holds the points
 * relative to the shape's box and whose fill carries the pen width; conversion then turns such a
 * shape into a plain one. Pen settings live in the session and flow into later strokes, so table
 * cases that must not affect each other start from a new session. Compact text forms of shapes and
 * colours let the tables state a whole result in one string.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/draw.h"
#include "orlith_model/doc/workbook.h"
#include "structure_fixture.h"

namespace {

namespace draw = orlith_engine::cmd::draw;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;

// A new session with one empty sheet, so shape ids start at 1 and no pen is set.
Session blank() { return session_with(book_of({"Sheet1"})); }

// Rgb gives six upper-case hex digits padded with zeros, so 0x020000 reads "020000"; without the
// padding it would read "20000". A kind other than Rgb and Auto reads "theme".
std::string color_text(const Color& c) {
    if (c.kind() != Color::Kind::Rgb) return c.kind() == Color::Kind::Auto ? "auto" : "theme";
    std::ostringstream out;
    out << std::hex << std::uppercase << std::setfill('0') << std::setw(6) << c.rgb();
    return out.str();
}

// "Kind cell dx,dy WxH mode fill line 'text'".
std::string shape_text(const Shape& s) {
    // Indexed by the enumerator's number, so the order must follow the anchor mode enum and a new
    // mode needs an entry here.
    const char* modes[] = {"MoveAndSize", "MoveOnly", "Absolute"};
    std::ostringstream out;
    out << orlith_model::features::name(s.kind) << " " << s.anchor.cell.a1() << " " << s.anchor.dx << ","
        << s.anchor.dy << " " << s.anchor.width << "x" << s.anchor.height << " "
        << modes[static_cast<int>(s.anchor.mode)] << " " << color_text(s.fill) << " " << color_text(s.line) << " '"
        << s.text << "'";
    return out.str();
}

// The steps share one session and build on each other, so their order matters. Without a boolean
// "on" a tool command toggles: the pen goes on, then off, and a pen command while the eraser is
// active switches to the pen. "yes" is no boolean, so it toggles too and turns the active pen off.
// Widths are held to 0.5 to 40, so 100 gives 40 and 0 gives 0.5; a width or colour of the wrong
// type leaves the old value.
TEST(InkTools, PenEraserAndLassoSwitchTheSessionTool) {
    Session session = blank();
    const struct {
        const char* command;
        json params;
        const char* answer;
    } steps[] = {
        {"draw.pen", json::object(), R"({"color":"","tool":"pen","width":0.0})"},
        {"draw.pen", json::object(), R"({"color":"","tool":"","width":0.0})"},
        {"draw.eraser", {{"on", true}}, R"({"tool":"eraser"})"},
        {"draw.pen", json::object(), R"({"color":"","tool":"pen","width":0.0})"},
        {"draw.eraser", json::object(), R"({"tool":"eraser"})"},
        {"draw.eraser", json::object(), R"({"tool":""})"},
        {"draw.eraser", {{"on", false}}, R"({"tool":""})"},
        // Colour and width are taken whatever "on" says; any text is kept as it is.
        {"draw.pen", {{"on", false}, {"width", 100}, {"color", "teal"}}, R"({"color":"teal","tool":"","width":40.0})"},
        {"draw.pen", {{"on", true}, {"width", 0}}, R"({"color":"teal","tool":"pen","width":0.5})"},
        {"draw.pen", {{"on", true}, {"width", 1e300}, {"color", 3}}, R"({"color":"teal","tool":"pen","width":40.0})"},
        {"draw.pen", {{"on", "yes"}, {"width", "7"}}, R"({"color":"teal","tool":"","width":40.0})"},
        {"draw.pen", {{"width", 2.5}}, R"({"color":"teal","tool":"pen","width":2.5})"},
        {"draw.lasso", json::object(), "null"},
    };
    for (const auto& step : steps) EXPECT_EQ(exec(session, step.command, step.params), step.answer) << step.command;
    // The step before the lasso left the pen active, so an empty tool here shows that the lasso
    // cleared it.
    EXPECT_EQ(session.ink_tool, "");
    // Each step is journalled, yet choosing a tool is no edit: there is no undo step, and the
    // workbook is still the same object as the saved one.
    EXPECT_EQ(session.journal.size(), std::size(steps));
    EXPECT_TRUE(session.active_doc()->undo.empty());
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(session.active_doc()->saved));
}

// A point needs two leading numbers; entries without them are skipped and further elements
// ignored. The box has its corner held at 0 or above and its sides at 1 or more, and the text
// keeps offsets from that corner: from -5,3 to 20,8 the corner is 0,3, the width 20 and the first
// offset -5. For 100.5,50 and 70,30.5 the corner is 70,30.5, which is 6,10.5 inside B2, since
// column A is 64 wide and row 1 is 20 high.
TEST(InkStroke, PointsBecomeAnAbsoluteInkShape) {
    const std::string too_few = "error: invalid parameters for `draw.stroke`: a stroke needs at least two points";
    const struct {
        json params;
        std::string expected;
    } cases[] = {
        {{{"points", {{10, 10}}}}, too_few},
        {{{"points", json::array()}}, too_few},
        {{{"points", "x"}}, too_few},
        {json::object(), too_few},
        {{{"points", json::parse(R"([[1], ["1", 2], [3, null], {"x": 1, "y": 2}, [4, 5]])")}}, too_few},
        {{{"points", {{10, 10}, {10, 10}}}}, "Ink A1 10,10 1x1 Absolute 020000 1F5FC9 '0.0,0.0;0.0,0.0'"},
        {{{"points", {{-5, 3}, {20, 8}}}}, "Ink A1 0,3 20x5 Absolute 020000 1F5FC9 '-5.0,0.0;20.0,5.0'"},
        {{{"points", json::parse(R"([[5], ["a", 1], [1, 2, 3], [4, 6]])")}},
         "Ink A1 1,2 3x4 Absolute 020000 1F5FC9 '0.0,0.0;3.0,4.0'"},
        {{{"points", {{100.5, 50}, {70, 30.5}}}}, "Ink B2 6,10.5 30.5x19.5 Absolute 020000 1F5FC9 '30.5,19.5;0.0,0.0'"},
        {{{"points", {{-9, -9}, {-3, -4}}}}, "Ink A1 0,0 1x1 Absolute 020000 1F5FC9 '-9.0,-9.0;-3.0,-4.0'"},
    };
    for (const auto& c : cases) {
        Session session = blank();
        const std::string answer = exec(session, "draw.stroke", c.params);
        // A refused stroke must leave no shape behind, so the checks on the stored shape are
        // skipped.
        if (answer.starts_with("error")) {
            EXPECT_EQ(answer, c.expected) << c.params.dump();
            EXPECT_TRUE(sheet_at(session).shapes.empty());
            continue;
        }
        EXPECT_EQ(answer, R"({"shape":1})");
        ASSERT_EQ(sheet_at(session).shapes.size(), 1u) << c.params.dump();
        EXPECT_EQ(shape_text(sheet_at(session).shapes[0]), c.expected) << c.params.dump();
        EXPECT_EQ(session.active_doc()->undo.back().label, "Ink Stroke");
    }
}

// The width is rounded into the red byte of the fill: 2.5 gives 03, 3.5 gives 04, and 100 is cut
// to 40, which is hex 28. A value of the wrong type falls back to the pen, and without a pen to
// width 2 and colour 1F5FC9. An empty colour text does not fall back: with the pen at 00FF00 it
// still gives 1F5FC9. Spaces and # signs before the digits are dropped.
TEST(InkStroke, WidthAndColourComeFromTheStrokeThenThePen) {
    const struct {
        json pen;  // null: the pen never set
        json params;
        const char* fill;
        const char* line;
    } cases[] = {
        {nullptr, {{"width", 2.5}}, "030000", "1F5FC9"},
        {nullptr, {{"width", 3.5}}, "040000", "1F5FC9"},
        {nullptr, {{"width", 0.2}}, "010000", "1F5FC9"},
        {nullptr, {{"width", -4}}, "010000", "1F5FC9"},
        {nullptr, {{"width", 100}}, "280000", "1F5FC9"},
        {nullptr, json::object(), "020000", "1F5FC9"},
        {nullptr, {{"color", "teal"}}, "020000", "1F5FC9"},
        {nullptr, {{"color", " ##c00000 "}}, "020000", "C00000"},
        {{{"width", 7}, {"color", "#00FF00"}}, json::object(), "070000", "00FF00"},
        {{{"width", 7}, {"color", "#00FF00"}}, {{"width", "9"}, {"color", 5}}, "070000", "00FF00"},
        {{{"width", 7}, {"color", "#00FF00"}}, {{"width", 1}, {"color", ""}}, "010000", "1F5FC9"},
        {{{"color", "nonsense"}}, json::object(), "020000", "1F5FC9"},
    };
    for (const auto& c : cases) {
        Session session = blank();
        // Skipped for null, so the stroke meets a session in which no pen width or colour was ever
        // given.
        if (!c.pen.is_null()) exec(session, "draw.pen", c.pen);
        json params = c.params;
        params["points"] = {{0, 0}, {30, 30}};
        exec(session, "draw.stroke", params);
        ASSERT_EQ(sheet_at(session).shapes.size(), 1u) << params.dump();
        EXPECT_EQ(color_text(sheet_at(session).shapes[0].fill), c.fill) << params.dump();
        EXPECT_EQ(color_text(sheet_at(session).shapes[0].line), c.line) << params.dump();
    }
}

TEST(InkStroke, TakesTheNextIdGoesOnTopAndKeepsTwentyThousandPoints) {
    auto book = book_of({"Sheet1"});
    Shape earlier;
    earlier.id = 4;
    book.sheet_mut(0)->shapes = {earlier};
    Session session = session_with(std::move(book));
    // Past the first 20,000 points every point lies far off, so the box shows where the stroke was cut.
    json points = json::array();
    for (int i = 0; i < 25'000; ++i) points.push_back(i < 20'000 ? json{i % 100, i % 200} : json{5000, 5000});
    // One above the id 4 that is already on the sheet.
    EXPECT_EQ(exec(session, "draw.stroke", {{"points", points}}), R"({"shape":5})");
    const Shape& ink = sheet_at(session).shapes.back();
    EXPECT_EQ(ink.id, 5u);
    // The kept points run from 0 to 99 across and 0 to 199 down; a single point at 5000,5000 would
    // make both sides 5000.
    EXPECT_EQ(ink.anchor.width, 99);
    EXPECT_EQ(ink.anchor.height, 199);
    EXPECT_EQ(orlith_model::features::ink_points(ink.text).size(), 20'000u);
}

// Finite points can lie further apart than a float holds; the box saturates and the document still reads back.
TEST(InkStroke, HugeExtentsSaturateAndTheDocumentReadsBack) {
    // 1e39 is an ordinary double but lies past the largest float, about 3.4e38, so the point is
    // accepted while the box, stored in floats, has to stop at this limit.
    constexpr float top = std::numeric_limits<float>::max();
    Session session = blank();
    ASSERT_EQ(exec(session, "draw.stroke", {{"points", {{0, 0}, {1e39, 1e39}}}}), R"({"shape":1})");
    ASSERT_EQ(exec(session, "draw.stroke", {{"points", {{1e39, 2e39}, {3e39, 4e39}}}}), R"({"shape":2})");
    const auto& shapes = sheet_at(session).shapes;
    EXPECT_EQ(shapes[0].anchor.width, top);
    EXPECT_EQ(shapes[0].anchor.height, top);
    // The second stroke starts beyond the grid: its anchor is the last cell, and the distance left
    // from there is again too large for a float.
    EXPECT_EQ(shapes[1].anchor.cell.a1(), "XFD1048576");
    EXPECT_EQ(shapes[1].anchor.dx, top);
    EXPECT_EQ(shapes[1].anchor.dy, top);
    // The text keeps the exact offsets (the double nearest 1e39) in plain decimals.
    EXPECT_EQ(shapes[0].text,
              "0.0,0.0;999999999999999939709166371603178586112.0,999999999999999939709166371603178586112.0");

    std::string document;
    ASSERT_TRUE(orlith_model::doc::write(*session.active_doc()->wb, document));
    const auto back = orlith_model::doc::read(document);
    ASSERT_TRUE(back) << back.error();
    // Equality covers the saturated box and the long point text, so neither may change on the way
    // through the document.
    EXPECT_EQ(back->sheet(0)->shapes, shapes);
}

// Pairs are judged one by one, so a bad pair is dropped and its neighbours stay: "1.5,2;x,3;4;5,6"
// keeps the first and the last. A pair is exactly two numbers with no spaces and no plus sign;
// exponents are read. A number that is not finite as a float, such as 1e39, inf or nan, drops its
// pair.
TEST(InkPoints, ParseReadsWholeFloatPairsAndSkipsTheRest) {
    using Points = std::vector<std::pair<float, float>>;
    const struct {
        const char* text;
        Points expected;
    } cases[] = {
        {"1.5,2;x,3;4;5,6", {{1.5f, 2.0f}, {5.0f, 6.0f}}},
        {"0.0,12.5;3.0,10.0", {{0.0f, 12.5f}, {3.0f, 10.0f}}},
        {" 1,2", {}},
        {"1, 2", {}},
        {"1 ,2", {}},
        {"+1,2", {}},
        {"1,2,3", {}},
        {"", {}},
        {";;", {}},
        {"1,2;", {{1.0f, 2.0f}}},
        {"-3.5,1e2", {{-3.5f, 100.0f}}},
        {"1e39,1;inf,2;nan,3;4,-inf", {}},
        {"0.1,0.1", {{0.1f, 0.1f}}},
    };
    for (const auto& c : cases) EXPECT_EQ(orlith_model::features::ink_points(c.text), c.expected) << c.text;
}

// Stores the stroke and converts it; the answer's kind, or the error.
std::string convert(const json& points) {
    // The session is new, so the conversion, which is given no id, can only find this stroke. If
    // the stroke is refused, the conversion's own error comes back.
    Session session = blank();
    exec(session, "draw.stroke", {{"points", points}});
    return exec(session, "draw.inkToShape");
}

// A stroke whose ends lie far apart is a line whatever its path: ends 30 apart in a box 100 wide
// pass the limit of 25. For a closed stroke the corners of its box that it comes near decide.
// Three are enough for a rectangle: the 6 by 4 case misses the top left, where its nearest point
// is 2 away. Both bottom corners with a peak in the middle make a triangle, but two corners alone
// do not, as the 1.3 case shows.
TEST(InkToShape, RecognisesTheStrokesKind) {
    const struct {
        const char* points;
        const char* kind;
    } cases[] = {
        {"[[50,0],[100,0],[100,60],[0,60],[0,0],[50,0]]", "Rectangle"},
        {"[[50,0],[100,0],[100,60],[0,60],[0,25],[25,0],[50,0]]", "Rectangle"},
        {"[[50,0],[100,60],[0,60],[50,0]]", "Triangle"},
        {"[[50,0],[100,30],[50,60],[0,30],[50,0]]", "Ellipse"},
        {"[[50,0],[100,30],[100,60],[50,60],[0,30],[50,0]]", "Ellipse"},
        {"[[0,0],[100,60]]", "Line"},
        {"[[50,0],[100,0],[100,60],[0,60],[0,0],[50,30]]", "Line"},
        // A 6 by 4 box: the tolerance is 0.15 × 8 = 1.2, so 1.1 from a corner hits and 1.3 does not.
        {"[[3,0],[6,0],[6,4],[1.1,4],[0,2],[3,0]]", "Rectangle"},
        {"[[3,0],[6,0],[6,4],[1.3,4],[0,2],[3,0]]", "Ellipse"},
        // An 8 by 8 box: 1.2 read as a float is exactly the tolerance, which is no hit.
        {"[[4,0],[8,0],[8,8],[0,4],[1.1,0],[4,0]]", "Rectangle"},
        {"[[4,0],[8,0],[8,8],[0,4],[1.2,0],[4,0]]", "Ellipse"},
        // Ends a quarter of the longer side apart (2 of 8) make an open stroke.
        {"[[4,0],[8,0],[8,8],[0,8],[0,0],[5.9,0]]", "Rectangle"},
        {"[[4,0],[8,0],[8,8],[0,8],[0,0],[6,0]]", "Line"},
    };
    for (const auto& c : cases) EXPECT_EQ(convert(json::parse(c.points)), std::string(R"({"kind":")") + c.kind + "\"}")
        << c.points;
}

TEST(InkToShape, AgreesWithTheFloatModelOnJitteredStrokes) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/ink_shapes.txt");
    ASSERT_TRUE(in) << "golden/ink_shapes.txt is missing";
    std::string line;
    std::size_t count = 0;
    while (std::getline(in, line)) {
        // Each line is the expected kind, a tab, and the points as a JSON array.
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(convert(json::parse(line.substr(tab + 1))), R"({"kind":")" + line.substr(0, tab) + "\"}")
            << "line " << count + 1;
        ++count;
    }
    // Fixes the size of the golden file, since an empty or shortened one would pass the loop
    // unnoticed; adding strokes means raising this number.
    EXPECT_EQ(count, 200u);
}

TEST(InkToShape, ChangesTheStrokeInPlaceOnce) {
    auto book = book_of({"Sheet1"});
    Shape rectangle;
    rectangle.id = 1;
    book.sheet_mut(0)->shapes = {rectangle};
    Session session = session_with(std::move(book));
    // The only shape is no ink stroke, so there is nothing to convert, and naming it by id does
    // not help either.
    EXPECT_EQ(exec(session, "draw.inkToShape"),
              "error: invalid parameters for `draw.inkToShape`: no ink stroke to convert");
    EXPECT_EQ(exec(session, "draw.inkToShape", {{"id", 1}}),
              "error: invalid parameters for `draw.inkToShape`: no ink stroke to convert");
    exec(session, "draw.stroke", {{"points", {{70, 30}, {170, 30}}}, {"color", "#C00000"}});
    exec(session, "draw.stroke", {{"points", {{10, 10}, {60, 10}, {60, 40}, {10, 40}, {10, 10}}}});
    // Two strokes, two undo steps: the refusals before them left none.
    EXPECT_TRUE(session.active_doc()->undo.size() == 2u);

    // By id the first stroke, a line, takes its colour as its fill; without an id the last stroke.
    EXPECT_EQ(exec(session, "draw.inkToShape", {{"id", 2}}), R"({"kind":"Line"})");
    // The fill no longer carries the width and the point text is gone, while the anchor stays as
    // the stroke had it.
    EXPECT_EQ(shape_text(sheet_at(session).shapes[1]), "Line B2 6,10 100x1 Absolute C00000 C00000 ''");
    // The shape is no longer ink, so a second conversion is refused.
    EXPECT_EQ(exec(session, "draw.inkToShape", {{"id", 2}}),
              "error: invalid parameters for `draw.inkToShape`: no ink stroke to convert");
    // A whole number written as 3.0 is accepted as an id.
    EXPECT_EQ(exec(session, "draw.inkToShape", {{"id", 3.0}}), R"({"kind":"Rectangle"})");
    EXPECT_EQ(shape_text(sheet_at(session).shapes[2]), "Rectangle A1 10,10 50x30 Absolute auto 1F5FC9 ''");
    EXPECT_EQ(session.active_doc()->undo.back().label, "Ink to Shape");
    // Two strokes and two conversions; the refused conversion in between adds nothing.
    EXPECT_EQ(session.active_doc()->undo.size(), 4u);
    EXPECT_EQ(exec(session, "draw.inkToShape"),
              "error: invalid parameters for `draw.inkToShape`: no ink stroke to convert");
}

}  // namespace
