#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/editor/edit_state.h"
#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/grid/geo.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

namespace orlith_ui::grid {

// The in-cell editor over the edited cell for one frame, in screen points.
struct EditorBox {
    gui::Rect box;     // mirrored on a right-to-left sheet
    gui::Rect clip;    // the pane that holds the cell, within the grid's clip
    gui::Rgba fill;    // opaque
    gui::FontId font;  // the cell's font at the zoom
};

// The width of the text laid out on one line per line break, in points.
using MeasureText = std::function<float(std::string_view text, const gui::FontId& font)>;

// The box for an entry on the active sheet: the cell (or its merged area) grown
// to the right and down with the text, never past the cell area's right edge;
// nothing for an entry on another sheet.
std::optional<EditorBox> editor_box(const editor::EditState& edit, const orlith_model::workbook::Workbook& book,
                                    const Geo& geo, gui::Rect grid_clip, const MeasureText& measure);

// The box's fill and its 2-point accent outline, 1 point outside it, clipped to its pane.
void paint_editor_box(gui::Painter& painter, const EditorBox& box);

// The box's fill with the entry's text from `at`, clipped to its pane: the cell
// as it looks while the text is typed in the formula bar.
void paint_typed_text(gui::Painter& painter, const EditorBox& box, gui::Vec2 at, std::string_view text);

// The box with the entry's editor in the child region "orlith.cell_editor"; for
// an entry typed in the formula bar, the box shows its text without an outline.
void show_cell_editor(SheetApp& app, gui::Context& ctx, const Geo& geo, gui::Painter& painter);

// A press on the in-cell editor is its text field's, not the cells' under it:
// the grid's response forgets it. A formula-bar entry's box takes no presses.
void yield_to_cell_editor(const SheetApp& app, const Geo& geo, gui::Rect grid_clip, gui::Response& response);

}  // namespace orlith_ui::grid
