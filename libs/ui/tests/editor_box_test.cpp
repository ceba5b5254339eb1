/*
 * Checks where the box of an open entry lies over its cell, how it grows, which font and fill it
 * takes, how it is clipped, and what is painted for it. A fixture turns a text and a cell into a
 * box, using the workbook's current sheet and a stand-alone text measure, so expected widths can
 * be worked out by hand. The last two tests hand such a box to a painter and read back the
 * recorded shapes in their order.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_ui/grid/editor_box.h"

using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::workbook::Workbook;
using orlith_ui::editor::EditState;
using orlith_ui::grid::EditorBox;
using orlith_ui::grid::Geo;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Rgba;

namespace {

const Rect AREA{{0, 0}, {400, 300}};

// Six points per byte of the longest line.
float measure(std::string_view text, const orlith_ui::gui::FontId&) {
    std::size_t longest = 0, start = 0;
    // Measures the lines that end in a newline; the rest after the last one, which may be empty,
    // is measured in the return.
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
        longest = std::max(longest, end - start);
    return 6.0f * static_cast<float>(std::max(longest, text.size() - start));
}

struct Fixture {
    Workbook book = Workbook::make();

    orlith_model::sheet::Sheet& sheet() { return *book.sheet_mut(0); }
    // Built anew on each call, so a change to zoom, merges or panes shows in the next box. A Geo
    // kept from before such a change would be stale.
    Geo geo() const { return Geo::make(*book.sheet(0), AREA, 0, 0); }
    std::optional<EditorBox> box(const std::string& text, std::uint32_t row = 1, std::uint32_t col = 1,
                                 bool in_formula_bar = false) {
        EditState edit;
        edit.text = text;
        edit.cell = {row, col};
        edit.in_formula_bar = in_formula_bar;
        return orlith_ui::grid::editor_box(edit, book, geo(), AREA, measure);
    }
    Rect cell(std::uint32_t row, std::uint32_t col) const { return geo().cell_rect(*book.sheet(0), row, col); }
};

}  // namespace

TEST(EditorBox, GrowsWithTheTextFromTheCell) {
    Fixture f;
    f.sheet().rows.make_mut()[1].size = 30;
    const Rect c = f.cell(1, 1);
    struct Case {
        std::string text;
        float width, height;
    };
    // 11 * 96 / 72 * 0.8 is the font size of 11.733 that FontFollowsTheZoom expects; times 1.3 it
    // makes a line of about 15.25, so two lines plus 4 need about 34.5.
    const float line = 11 * 96.0f / 72 * 0.8f * 1.3f;
    // The cell's size is the least the box takes. Ten characters need 60 + 14 = 74. A closing
    // newline counts as a further line. Two hundred characters would need 1214, so the box stops
    // at the area's right edge, and its height shows that the text isn't wrapped.
    const Case cases[] = {
        {"", c.width(), c.height()},
        {"abcdefghij", 6 * 10 + 14, c.height()},
        {"a\nb", c.width(), 2 * line + 4},
        {"a\nb\n", c.width(), 3 * line + 4},
        {std::string(200, 'x'), AREA.max.x - c.min.x, c.height()},
    };
    for (const Case& k : cases) {
        const auto box = f.box(k.text);
        ASSERT_TRUE(box) << k.text;
        EXPECT_EQ(box->box.min.x, c.min.x) << k.text;
        EXPECT_EQ(box->box.min.y, c.min.y) << k.text;
        EXPECT_FLOAT_EQ(box->box.width(), k.width) << k.text;
        EXPECT_FLOAT_EQ(box->box.height(), k.height) << k.text;
    }
    const auto typed_in_bar = f.box("abcdefghij", 1, 1, true);
    ASSERT_TRUE(typed_in_bar) << "an entry in the formula bar shows in its cell too";
    EXPECT_FLOAT_EQ(typed_in_bar->box.width(), 6 * 10 + 14);
}

TEST(EditorBox, FontFollowsTheZoom) {
    Fixture f;
    EXPECT_NEAR(f.box("")->font.size, 11.733f, 0.001f);
    // Twice the zoom gives twice the font size, 11.733 to 23.467.
    f.sheet().zoom = 200;
    EXPECT_NEAR(f.box("")->font.size, 23.467f, 0.001f);
}

TEST(EditorBox, KeepsTheCellFillElseWhite) {
    Fixture f;
    orlith_model::style::Style yellow;
    // Of a solid pattern's two colours the box takes the first. Cell (2, 2) has no style and falls
    // back to white.
    yellow.fill = {PatternType::Solid, Color::Rgb(0xFFFF00), Color::Auto()};
    f.sheet().set_style(1, 1, f.book.styles.intern(yellow));
    EXPECT_EQ(f.box("")->fill, Rgba::opaque(0xFFFF00));
    EXPECT_EQ(f.box("", 2, 2)->fill, Rgba::opaque(0xFFFFFF));
}

TEST(EditorBox, CoversAMergeAndKeepsToItsPane) {
    Fixture f;
    f.sheet().merges.push_back({{1, 1}, {2, 3}});
    // Asked for by its top left cell, a merge gives a box over all its cells, even for an empty
    // text.
    const auto merged = f.box("");
    EXPECT_EQ(merged->box.min, f.cell(1, 1).min);
    EXPECT_EQ(merged->box.max, f.cell(2, 3).max);

    // Freezes rows 0 and 1 and no column. The geometry is read after this, as the expected clips
    // need the frozen height. Row 1 lies in the frozen pane, so its four lines are cut at the
    // pane's lower edge; row 4 is clipped from that edge down.
    f.sheet().freeze = std::pair{2u, 0u};
    const Geo geo = f.geo();
    const auto frozen = f.box("a\nb\nc\nd", 1, 5);
    EXPECT_EQ(frozen->clip.max.y, geo.cells.min.y + geo.frozen_height);
    EXPECT_EQ(frozen->clip.min.x, geo.cells.min.x);
    const auto scrolled = f.box("", 4, 5);
    EXPECT_EQ(scrolled->clip.min.y, geo.cells.min.y + geo.frozen_height);
}

TEST(EditorBox, MirrorsOnARightToLeftSheet) {
    Fixture f;
    // Measured while the sheet still runs left to right. The box must be its reflection in AREA,
    // which starts at 0, so the cell's right edge gives the box's left one.
    const Rect c = f.cell(1, 1);
    f.sheet().right_to_left = true;
    const auto box = f.box("");
    EXPECT_FLOAT_EQ(box->box.min.x, AREA.max.x - c.max.x);
    EXPECT_FLOAT_EQ(box->box.max.x, AREA.max.x - c.min.x);
}

TEST(EditorBox, PaintsTheFillAndAnOutlineOutside) {
    Fixture f;
    const auto box = f.box("");
    orlith_ui::gui::Painter painter(AREA);
    orlith_ui::grid::paint_editor_box(painter, *box);
    // The order counts: the outline comes second, so it is drawn over the fill.
    ASSERT_EQ(painter.shapes().size(), 2u);
    const auto& fill = std::get<orlith_ui::gui::shape::Rectangle>(painter.shapes()[0].kind);
    EXPECT_EQ(fill.rect, box->box);
    EXPECT_EQ(fill.fill, Rgba::opaque(0xFFFFFF));
    const auto& outline = std::get<orlith_ui::gui::shape::Rectangle>(painter.shapes()[1].kind);
    EXPECT_EQ(outline.rect.min.x, box->box.min.x - 1);
    EXPECT_EQ(outline.rect.max.y, box->box.max.y + 1);
    EXPECT_EQ(outline.outline, Rgba::opaque(0x107C41));
    EXPECT_EQ(outline.width, 2);
    EXPECT_EQ(painter.shapes()[1].clip, box->clip);
    // The painter has its former clip back; otherwise whatever is painted next would be cut to the
    // pane.
    EXPECT_EQ(painter.clip(), AREA);
}

TEST(EditorBox, ShowsTextTypedInTheFormulaBarWithoutAnOutline) {
    Fixture f;
    const auto box = f.box("=A1\nx", 1, 1, true);
    orlith_ui::gui::Painter painter(AREA);
    orlith_ui::grid::paint_typed_text(painter, *box, box->box.min, "=A1\nx");
    // A fill and the text; an outline would be a third shape.
    ASSERT_EQ(painter.shapes().size(), 2u);
    EXPECT_EQ(std::get<orlith_ui::gui::shape::Rectangle>(painter.shapes()[0].kind).rect, box->box);
    const auto& text = std::get<orlith_ui::gui::shape::Text>(painter.shapes()[1].kind);
    EXPECT_EQ(text.text, "=A1\nx");
    EXPECT_EQ(text.font.family, box->font.family);
    EXPECT_EQ(text.font.size, box->font.size);
    EXPECT_EQ(text.color, Rgba::opaque(0x000000));
    EXPECT_EQ(painter.shapes()[1].clip, box->clip);
    EXPECT_EQ(painter.clip(), AREA);
}
