/*
 * Places and paints the editor shown over a cell. editor_box starts from the cell or its merge,
 * grows the rectangle to hold the text, finds the pane it may show in, mirrors both for
 * right-to-left sheets and cuts the clip to the grid. The two paint functions take the finished
 * box, draw inside its clip and then put the painter's former clip back.
 */
#include "orlith_ui/grid/editor_box.h"

#include <algorithm>

#include "orlith_ui/grid/look.h"
#include "orlith_ui/theme/cell_family.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::grid {

namespace {

constexpr float TEXT_PADDING = 14;
constexpr float LINE_HEIGHT = 1.3f;
constexpr float VERTICAL_PADDING = 4;
// Multiplies a size in points to give pixels: 12 points become 16.
constexpr float POINTS_PER_PIXEL = 96.0f / 72.0f;
// The outline colour is the same in both themes.
constexpr gui::Rgba EDITOR_OUTLINE = theme::LIGHT.selection_border;
// As the in-cell editor shows it: the box is the cell's own fill, light in both themes.
constexpr gui::Rgba TYPED_TEXT = gui::Rgba::opaque(0x000000);

// Each line break adds a line, a trailing one too.
float line_count(std::string_view text) noexcept {
    return static_cast<float>(std::count(text.begin(), text.end(), '\n')) + 1;
}

gui::Rgba fill_of(const orlith_model::workbook::Workbook& book, const orlith_model::style::Style& style) noexcept {
    using orlith_model::style::Color;
    const auto& fill = style.fill;
    // Patterned fills and automatic colours fall back to white.
    if (fill.pattern != orlith_model::style::PatternType::Solid || fill.fg.kind() == Color::Kind::Auto)
        return gui::Rgba::opaque(0xFFFFFF);
    gui::Rgba color = resolve_color(book, fill.fg);
    // Forced opaque so that the cell underneath does not show through the editor.
    color.a = 255;
    return color;
}

// The pane's extent along one axis: frozen lines keep to the frozen part.
std::pair<float, float> pane_span(bool frozen, float cells_min, float cells_max, float frozen_extent) noexcept {
    // With cells from 0 to 800 and a frozen extent of 100, a frozen line gets 0 to 100 and the
    // others 100 to 800.
    if (frozen) return {cells_min, cells_min + frozen_extent};
    return {cells_min + frozen_extent, cells_max};
}

}  // namespace

std::optional<EditorBox> editor_box(const editor::EditState& edit, const orlith_model::workbook::Workbook& book,
                                    const Geo& geo, gui::Rect grid_clip, const MeasureText& measure) {
    // An edit stays tied to its sheet, so there is no box while another sheet is active.
    if (book.active_sheet_index() != edit.sheet) return std::nullopt;
    const auto* sheet = book.sheet(edit.sheet);
    if (sheet == nullptr) return std::nullopt;
    const auto [row, col] = edit.cell;
    gui::Rect cell = geo.cell_rect(*sheet, row, col);
    // A merged area is edited as one cell, from its first cell's top left to its last cell's
    // bottom right.
    if (const auto merge = sheet->merge_at(row, col)) {
        cell.min = geo.cell_rect(*sheet, merge->start.row, merge->start.col).min;
        cell.max = geo.cell_rect(*sheet, merge->end.row, merge->end.col).max;
    }
    const auto& style = book.styles.get(sheet->style_id(row, col));
    const auto family = theme::cell_family(style.font.name.view(), style.font.bold, style.font.italic);
    EditorBox out;
    out.font = gui::FontId{std::string(family.name()), style.font.size * POINTS_PER_PIXEL * geo.scale};
    // The width follows the text but is at least the cell's, and the outer min stops it at the
    // right edge of the cells. Text 100 wide in a cell of 60 gives 114, or 90 if that is all the
    // room left.
    const float width = std::min(std::max(measure(edit.text, out.font) + TEXT_PADDING, cell.width()),
                                 geo.cells.max.x - cell.min.x);
    // Two lines at font size 20 need 20 * 1.3 * 2 + 4 = 56.
    const float height = std::max(out.font.size * LINE_HEIGHT * line_count(edit.text) + VERTICAL_PADDING, cell.height());
    out.box = gui::Rect{cell.min, {cell.min.x + width, cell.min.y + height}};

    const auto [left, right] = pane_span(col < geo.frozen_cols, geo.cells.min.x, geo.cells.max.x, geo.frozen_width);
    const auto [top, bottom] = pane_span(row < geo.frozen_rows, geo.cells.min.y, geo.cells.max.y, geo.frozen_height);
    out.clip = gui::Rect{{left, top}, {right, bottom}};
    if (geo.rtl) {
        // Mirrors x about the middle of the grid, which swaps the left and right edges: in a grid
        // from 0 to 800, a box from 100 to 160 lands at 640 to 700. This comes before the cut
        // below, because `grid_clip` is not mirrored.
        const float axis = geo.rect.min.x + geo.rect.max.x;
        out.box = gui::Rect{{axis - out.box.max.x, out.box.min.y}, {axis - out.box.min.x, out.box.max.y}};
        out.clip = gui::Rect{{axis - out.clip.max.x, out.clip.min.y}, {axis - out.clip.min.x, out.clip.max.y}};
    }
    out.clip = gui::Rect{{std::max(out.clip.min.x, grid_clip.min.x), std::max(out.clip.min.y, grid_clip.min.y)},
                         {std::min(out.clip.max.x, grid_clip.max.x), std::min(out.clip.max.y, grid_clip.max.y)}};
    out.fill = fill_of(book, style);
    return out;
}

void paint_editor_box(gui::Painter& painter, const EditorBox& box) {
    const gui::Rect outer = painter.clip();
    painter.set_clip(box.clip);
    painter.rect(box.box, box.fill);
    // The outline runs one pixel outside the box on each side.
    const gui::Rect grown{{box.box.min.x - 1, box.box.min.y - 1}, {box.box.max.x + 1, box.box.max.y + 1}};
    painter.rect(grown, std::nullopt, EDITOR_OUTLINE, 2);
    painter.set_clip(outer);
}

void paint_typed_text(gui::Painter& painter, const EditorBox& box, gui::Vec2 at, std::string_view text) {
    const gui::Rect outer = painter.clip();
    painter.set_clip(box.clip);
    // The fill is laid down again so that the text replaces what was painted in the box before.
    painter.rect(box.box, box.fill);
    painter.text({.pos = at, .text = painter.copy_text(text), .font = box.font, .color = TYPED_TEXT});
    painter.set_clip(outer);
}

}  // namespace orlith_ui::grid
