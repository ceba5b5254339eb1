/*
 * Picks the cursor, tooltip and hovered cell for one pointer position and changes no state itself.
 * The tests run in order of priority: freeze grip, object corner, header edges, fill handle,
 * cells, then column headers. The first match returns, so moving a test changes what wins where
 * targets overlap.
 */
#include "orlith_ui/grid/hover.h"

#include "orlith_ui/grid/header_commands.h"
#include "orlith_ui/grid/hit.h"

namespace orlith_ui::grid {

Hover hover_at(const Geo& geo, const orlith_model::sheet::Sheet& sheet, const SelectionFrame& frame,
               const orlith_engine::selection::Selection& selection, const GridGesture& gesture, gui::Vec2 point,
               HoverFacts facts) {
    using gui::Cursor;
    bool idle = std::holds_alternative<gesture::None>(gesture);
    Hover hover;
    Zone zone = zone_at(geo, point);
    if (zone == Zone::Cells) hover.cell = geo.cell_at(point);

    std::optional<Axis> handle = freeze_handle_at(geo, point);
    // A running freeze drag keeps its cursor even when the pointer has left the grip.
    if (const auto* freeze = std::get_if<gesture::Freeze>(&gesture))
        handle = freeze->columns ? Axis::Columns : Axis::Rows;
    if (handle) {
        hover.on_freeze_handle = true;
        hover.cursor = *handle == Axis::Columns ? Cursor::ResizeHorizontal : Cursor::ResizeVertical;
        // No tooltip appears while a button is held or a gesture runs.
        if (idle && !facts.button_held) {
            hover.tooltip = *handle == Axis::Columns ? "Drag to freeze columns" : "Drag to freeze rows";
            hover.translate = true;
        }
        return hover;
    }
    const auto* object = std::get_if<gesture::Object>(&gesture);
    // When idle, only the corner itself gives this cursor; once a resize runs, it stays wherever
    // the pointer goes.
    if ((idle && facts.object_corner) || (object && object->resize)) {
        hover.cursor = Cursor::ResizeDiagonal;
        return hover;
    }
    if (zone == Zone::ColumnHeaders && col_edge(geo, sheet, point.x)) {
        hover.cursor = Cursor::ResizeHorizontal;
        return hover;
    }
    if (zone == Zone::RowHeaders && row_edge(geo, sheet, point.y)) {
        hover.cursor = Cursor::ResizeVertical;
        return hover;
    }
    bool skip_to_headers = false;
    if (frame.on_fill_handle(point)) {
        // During an edit the handle offers no fill, and the zone alone decides the cursor below.
        if (!facts.editing) {
            hover.cursor = Cursor::Crosshair;
            if (idle && !facts.button_held) hover.tooltip = FILL_TIP;
            return hover;
        }
        skip_to_headers = zone != Zone::Cells;
    }
    if (zone == Zone::Cells && !skip_to_headers) {
        bool move = !facts.editing && frame.on_border(point);
        hover.cursor = move ? Cursor::Move : Cursor::Cell;
        return hover;
    }
    if (zone == Zone::ColumnHeaders) {
        const auto& ranges = selection.ranges;
        // Columns can be moved only as a single range of whole columns that includes the hovered
        // one; a second selected range brings back the default cursor.
        bool movable = ranges.size() == 1 && line_selected(ranges, Axis::Columns, geo.col_at(point.x));
        hover.cursor = movable ? Cursor::Move : Cursor::Default;
    }
    return hover;
}

}  // namespace orlith_ui::grid
