/*
 * Checks the painter from splitting polygons into triangles to the vertices handed to ImGui. The
 * first tests call triangulate() or record shapes in a Painter and read them back, without an
 * ImGui frame. The PainterEmit tests pass recorded shapes through emit() into a draw list of their
 * own, then count its commands or measure its vertices. Each shape carries the clip that was set
 * when it was added, and that clip decides how emit() groups the shapes.
 */
#include <imgui.h>

#include <cmath>

#include "imgui_context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/text_layout.h"

namespace {

using namespace orlith_ui::gui;

const Rect SCREEN{{0, 0}, {800, 600}};
const Rgba INK = Rgba::opaque(0x202020);

// Half the absolute cross product of two edges, so the order of the corners does not matter: (0,
// 0), (4, 0), (0, 3) gives 6.
float triangle_area(Vec2 a, Vec2 b, Vec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

TEST(Painter, ConcavePolygonsAreFilledExactly) {
    // A 4 × 1 bar with a 1 × 2 upright on its left end, area 6, with its concave corner at (1, 1).
    const std::vector<Vec2> l_shape{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<Vec2> clockwise(l_shape.rbegin(), l_shape.rend());
    for (const auto& points : {l_shape, clockwise}) {
        std::vector<std::uint32_t> triangles;
        triangulate(points, triangles);
        // A polygon of n corners splits into n - 2 triangles: 6 corners give 4 triangles and 12
        // indices. The areas are added unsigned, so triangles that overlap cannot cancel out.
        ASSERT_EQ(triangles.size(), 3 * (points.size() - 2));
        float area = 0;
        for (std::size_t i = 0; i < triangles.size(); i += 3)
            area += triangle_area(points[triangles[i]], points[triangles[i + 1]], points[triangles[i + 2]]);
        EXPECT_FLOAT_EQ(area, 6);
    }
}

TEST(Painter, PolygonsLargerThanTheStackRingAreFilledExactly) {
    // A comb of 20 teeth on a base: 82 corners, concave at every gap.
    std::vector<Vec2> comb{{0, 0}};
    // Tooth t spans x from 2t to 2t + 1 and the gap after it ends at 2t + 2. The last gap ends at
    // (40, 1), and the corner (40, 0) completes the base.
    for (int t = 0; t < 20; ++t) {
        float x = static_cast<float>(t) * 2;
        comb.insert(comb.end(), {{x, 3}, {x + 1, 3}, {x + 1, 1}, {x + 2, 1}});
    }
    comb.push_back({40, 0});
    std::vector<Vec2> clockwise(comb.rbegin(), comb.rend());
    for (const auto& points : {comb, clockwise}) {
        std::vector<std::uint32_t> triangles;
        triangulate(points, triangles);
        ASSERT_EQ(triangles.size(), 3 * (points.size() - 2));
        float area = 0;
        for (std::size_t i = 0; i < triangles.size(); i += 3)
            area += triangle_area(points[triangles[i]], points[triangles[i + 1]], points[triangles[i + 2]]);
        EXPECT_FLOAT_EQ(area, 40 + 20 * 2);  // the base and the teeth, 1 × 2 each
    }
}

TEST(Painter, DashedPathsStartAtTheirOffsetAndTurnCorners) {
    Painter p(SCREEN);
    // Dashes of 4 and gaps of 2, starting 1 into a dash, so 3 of the first remain. Along the path
    // the dashes cover 0 to 3, 5 to 9, 11 to 15 and 17 to 21. The corners lie at 10 and 20, so the
    // second gap and the fourth dash each run round one.
    p.path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, INK, 1, Dash{4, 2, 1});
    ASSERT_GE(p.len(), 4u);
    auto run = [&](std::size_t i) { return std::get<shape::Path>(p.shapes()[i].kind).points; };
    EXPECT_EQ(run(0), (std::vector<Vec2>{{0, 0}, {3, 0}}));  // mid-dash
    EXPECT_EQ(run(1), (std::vector<Vec2>{{5, 0}, {9, 0}}));
    EXPECT_EQ(run(2), (std::vector<Vec2>{{10, 1}, {10, 5}}));
    EXPECT_EQ(run(3), (std::vector<Vec2>{{10, 7}, {10, 10}, {9, 10}}));
    // The path is closed but its dashes must not be, or each would get a line back to its start.
    for (auto& s : p.shapes()) EXPECT_FALSE(std::get<shape::Path>(s.kind).closed);

    Painter bad(SCREEN);
    bad.path({{0, 0}, {10, 0}}, false, INK, 1, Dash{0, 2, 0});
    ASSERT_EQ(bad.len(), 1u);  // drawn solid
    EXPECT_EQ(std::get<shape::Path>(bad.shapes()[0].kind).points.size(), 2u);
}

TEST(Painter, RangesAreReplacedInPlace) {
    Painter p(SCREEN);
    p.line({0, 0}, {1, 1}, INK);
    std::size_t mark = p.len();
    p.circle({5, 5}, 2, INK);
    p.set_clip({{0, 0}, {10, 10}});
    p.circle({6, 6}, 2, INK);
    EXPECT_EQ(p.shapes()[2].clip, (Rect{{0, 0}, {10, 10}}));
    // The range from the mark to the end holds both circles, so one line takes the place of two
    // shapes and two shapes remain.
    p.replace(mark, p.len(), {Shape{shape::Line{{9, 9}, {0, 0}, INK, 1}, SCREEN}});
    ASSERT_EQ(p.len(), 2u);
    EXPECT_EQ(std::get<shape::Line>(p.shapes()[1].kind).from, (Vec2{9, 9}));
    // A range beyond the end, replaced by nothing, changes nothing.
    p.replace(5, 9, {});
    EXPECT_EQ(p.len(), 2u);
}

// A drawing after restart() is given the room of the buffers the last one gave
// back (a fresh buffer would have only its own), and each holds only what it is given now.
TEST(Painter, RestartedDrawingsReuseTheirBuffers) {
    const std::string folder_path = "a folder name longer than any small string";
    const std::vector<Vec2> l_shape{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    Painter p(SCREEN);
    p.text({.pos = {0, 0}, .text = p.copy_text(folder_path), .font = {"", 13}, .color = INK});
    std::vector<Vec2> first = p.spare_points();
    first.assign(l_shape.begin(), l_shape.end());
    p.polygon(std::move(first), INK);
    p.restart(SCREEN);
    EXPECT_EQ(p.len(), 0u);

    p.text({.pos = {0, 0}, .text = p.copy_text("/home/ann/reports/2026"), .font = {"", 13}, .color = INK});
    std::vector<Vec2> square = p.spare_points();
    // The old points must be gone, because the corners below are appended.
    EXPECT_TRUE(square.empty());
    EXPECT_GE(square.capacity(), l_shape.size());
    square.insert(square.end(), {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    p.polygon(std::move(square), INK);
    const auto& text = std::get<shape::Text>(p.shapes()[0].kind).text;
    const auto& polygon = std::get<shape::Polygon>(p.shapes()[1].kind);
    EXPECT_EQ(text, "/home/ann/reports/2026");
    EXPECT_GE(text.capacity(), folder_path.size());
    EXPECT_EQ(polygon.points.size(), 4u);
    // Four corners make 2 triangles, so 6 indices, in a buffer that still has room for the 12 of
    // the L shape.
    EXPECT_EQ(polygon.triangles.size(), 6u);
    EXPECT_GE(polygon.triangles.capacity(), 3 * (l_shape.size() - 2));
}

// Keeps one ImGui frame open from constructor to destructor. The draw list belongs to the fixture
// and not to a window, so it is reset and given its clip and font texture by hand.
class PainterEmit : public ImGuiTest {
protected:
    PainterEmit() {
        headless_io(ImVec2(800, 600));
        build_font_atlas();
        ImGuiIO& io = ImGui::GetIO();
        ImGui::NewFrame();
        list_._ResetForNewFrame();
        list_.PushClipRectFullScreen();
        list_.PushTextureID(io.Fonts->TexID);
    }
    ~PainterEmit() override { ImGui::EndFrame(); }

    // ImGui can leave a command without elements at the end of the list; such commands are not
    // counted.
    int commands() const {
        int n = 0;
        for (const ImDrawCmd& cmd : list_.CmdBuffer) n += cmd.ElemCount > 0;
        return n;
    }

    // Bounds of the vertices from index first to the end. The box starts inside out, so the first
    // vertex sets all its sides; with no vertices it stays inside out.
    Rect bounds(int first) const {
        Rect b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (int i = first; i < list_.VtxBuffer.Size; ++i) {
            ImVec2 v = list_.VtxBuffer[i].pos;
            b = {{std::min(b.min.x, v.x), std::min(b.min.y, v.y)}, {std::max(b.max.x, v.x), std::max(b.max.y, v.y)}};
        }
        return b;
    }

    // Members are built before the constructor's body runs, so the ImGui context must already
    // exist by then.
    ImDrawList list_{ImGui::GetDrawListSharedData()};
};

TEST_F(PainterEmit, OneDrawCommandPerClipChange) {
    Painter p(SCREEN);
    p.rect({{1, 1}, {5, 5}}, INK);
    p.polygon({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, INK);
    p.set_clip({{0, 0}, {100, 100}});
    p.line({0, 0}, {9, 9}, INK, 2);
    p.text({{10, 10}, "Clip", {"", 13}, INK});
    p.set_clip(SCREEN);
    p.circle({20, 20}, 3, INK);
    emit(p.shapes(), list_);
    // The rectangle and polygon share one command, the line and text the second; going back to the
    // first clip needs a third, because drawing order is kept.
    EXPECT_EQ(commands(), 3);
}

// Texts clipped to cells inside the current clip are cut glyph by glyph instead of
// costing a draw command each; a clip reaching outside still gets its own command.
TEST_F(PainterEmit, CellTextsShareTheirPanesDrawCommand) {
    const Rect pane{{0, 0}, {300, 200}};
    Painter p(SCREEN);
    p.set_clip(pane);
    p.line({0, 0}, {9, 9}, INK, 1);
    const Rect cells[] = {{{10, 10}, {40, 30}}, {{40, 10}, {70, 30}}, {{10, 30}, {40, 50}}};
    for (const Rect& cell : cells) {
        p.set_clip(cell);
        p.text({{cell.min.x, cell.min.y}, "A text far wider than its cell", {"", 13}, INK});
    }
    emit(p.shapes(), list_);
    EXPECT_EQ(commands(), 1);
    // The rightmost cell ends at 70, so no vertex beyond it shows that the glyphs themselves were
    // cut.
    EXPECT_LE(bounds(0).max.x, 70.0f);

    Painter across(SCREEN);
    across.set_clip(pane);
    across.line({0, 0}, {9, 9}, INK, 1);
    across.set_clip({{250, 10}, {350, 30}});
    across.text({{250, 10}, "Across the edge", {"", 13}, INK});
    emit(across.shapes(), list_);
    // The list was not reset: the second line joins the pane's command already there, and only the
    // text, whose clip passes the pane's edge at 300, adds one.
    EXPECT_EQ(commands(), 2);
}

TEST_F(PainterEmit, TurnedTextExchangesItsExtent) {
    Painter p(SCREEN);
    p.text({{100, 100}, "Turned text", {"", 13}, INK});
    p.text({{100, 100}, "Turned text", {"", 13}, INK, 0, TextAlign::Left, 90});
    int before = list_.VtxBuffer.Size;
    // The shapes are emitted one at a time, with the vertex count noted before each, so that
    // bounds() measures just one text.
    emit(p.shapes().subspan(0, 1), list_);
    Rect flat = bounds(before);
    int middle = list_.VtxBuffer.Size;
    emit(p.shapes().subspan(1, 1), list_);
    Rect turned = bounds(middle);
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_NEAR(turned.width(), flat.height(), 0.01f);
    EXPECT_NEAR(turned.height(), flat.width(), 0.01f);
    EXPECT_LE(turned.max.y, 100.01f);  // counterclockwise: it rises from its corner
}

TEST_F(PainterEmit, AnchoredTextSitsAroundItsPoint) {
    Painter p(SCREEN);
    // The anchor (0.5, 0.5) puts the middle of the text on the point, so it starts half its width
    // and height before the unanchored one.
    p.text({{100, 100}, "Centred", {"", 13}, INK, 0, TextAlign::Left, 0, {0.5f, 0.5f}});
    p.text({{100, 100}, "Centred", {"", 13}, INK});
    int before = list_.VtxBuffer.Size;
    emit(p.shapes().subspan(0, 1), list_);
    Rect centred = bounds(before);
    int middle = list_.VtxBuffer.Size;
    emit(p.shapes().subspan(1, 1), list_);
    Rect corner = bounds(middle);
    float width = TextLayout({"", 13}).size("Centred", 0).x;
    // Glyphs snap to whole pixels.
    EXPECT_NEAR(corner.min.x - centred.min.x, width / 2, 0.51f);
    EXPECT_NEAR(corner.min.y - centred.min.y, 13.0f / 2, 0.51f);
}

TEST_F(PainterEmit, TextLayoutBreaksAtTheWrapWidth) {
    TextLayout layout({"", 13});
    float word = layout.size("word", 0).x;
    ASSERT_GT(word, 0);
    // A wrap width of 0 means no wrapping, so only the line break splits the text.
    EXPECT_EQ(layout.lines("word word\nword", 0).size(), 2u);
    // One and a half words leave room for one word but not two, and the spaces at the breaks are
    // dropped.
    EXPECT_EQ(layout.lines("word word word", word * 1.5f),
              (std::vector<std::string_view>{"word", "word", "word"}));
    EXPECT_EQ(layout.size("word\nword", 0).y, 26);
}

}  // namespace
