#include "press.h"

#include "orlith_ui/grid/click_targets.h"
#include "orlith_ui/grid/header_commands.h"
#include "orlith_ui/grid/hit.h"
#include "orlith_ui/grid/interact.h"
#include "orlith_ui/grid/pointing.h"
#include "orlith_ui/grid/select_commands.h"
#include "orlith_ui/grid/select_ranges.h"
#include "orlith_ui/outline/outline.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

namespace {

bool any_modifier(const gui::Modifiers& m) noexcept { return m.shift || m.alt || m.ctrl || m.mac_cmd || m.command; }

void set_selection(SheetApp& app, nlohmann::json params) { (void)app.session.run("selection.set", std::move(params)); }

// While a formula is typed, a header press writes the whole lines' reference instead.
bool point_header(SheetApp& app, std::uint32_t sheet_index, std::string_view sheet_name, const RangeRef& range) {
    if (!app.editor || !app.editor->can_point()) return false;
    app.editor->insert_ref(qualified_ref(range.a1(), sheet_index, sheet_name, app.editor->sheet));
    app.editor->want_focus = true;
    return true;
}

// A pointing press writes the cell and starts a pointing drag from it.
void point_cell(SheetApp& app, std::uint32_t sheet_index, std::string_view sheet_name, CellRef cell) {
    app.editor->insert_ref(qualified_ref(cell.a1(), sheet_index, sheet_name, app.editor->sheet));
    app.editor->want_focus = true;
    app.editor->point_anchor = cell;
    app.grid.gesture = gesture::SelectCells{};
    app.grid.selecting = true;
}

// An entry still open when the selection moves away would take the keys typed next
// out of sight. False when the entry was refused and stays.
bool commit_before_selecting(SheetApp& app) { return !app.editor || app.editor->can_point() || app.commit_edit(); }

PressEnd header_press(SheetApp& app, const PressFacts& f, gui::Vec2 p, PressKind kind, Axis axis) {
    const Geo& geo = f.geo;
    bool cols = axis == Axis::Columns;
    if (auto edge = cols ? col_edge(geo, f.sheet, p.x) : row_edge(geo, f.sheet, p.y)) {
        float start = cols ? geo.x(edge->line) : geo.y(edge->line);
        float size = (edge->at - start) / geo.scale;
        app.grid.gesture = cols ? GridGesture{gesture::ResizeColumn{edge->line, p.x, size}}
                                : GridGesture{gesture::ResizeRow{edge->line, p.y, size}};
        return PressEnd::Press;
    }
    std::uint32_t line = cols ? geo.col_at(p.x) : geo.row_at(p.y);
    if (point_header(app, f.sheet_index, f.sheet.name, whole_lines(axis, line, line))) return PressEnd::Press;
    if (!commit_before_selecting(app)) return PressEnd::Frame;
    const auto& ranges = f.selection.ranges;
    if (cols && kind == PressKind::DragStart && !any_modifier(f.modifiers) && ranges.size() == 1 &&
        line_selected(ranges, Axis::Columns, line)) {
        app.grid.gesture = gesture::MoveColumns{ranges.front(), false, 0};
        return PressEnd::Frame;
    }
    bool shift = f.modifiers.shift;
    std::uint32_t anchor = shift ? (cols ? f.selection.anchor.col : f.selection.anchor.row) : line;
    CellRef active = cols ? CellRef{geo.row_at(geo.cells.min.y + 1), line} : CellRef{line, geo.col_at(geo.cells.min.x + 1)};
    select_ranges(app, whole_lines(axis, line, anchor), f.modifiers.command, active.row, active.col);
    app.grid.gesture = cols ? GridGesture{gesture::SelectColumns{anchor}} : GridGesture{gesture::SelectRows{anchor}};
    return PressEnd::Press;
}

// A plain click's extra meaning: the check box toggles, the link is followed.
void click_targets(SheetApp& app, const PressFacts& f, gui::Vec2 p, CellRef cell) {
    if (is_checkbox(f.sheet, app)) (void)app.run_command("cell.toggleCheckbox", {{"cell", cell.a1()}});
    auto link = f.sheet.hyperlinks->find(cell);
    if (link == f.sheet.hyperlinks->end()) return;
    const gui::Modifiers& m = f.modifiers;
    if (follows_link(f.geo.cell_rect(f.sheet, cell.row, cell.col), p.x, m.alt, m.ctrl, m.mac_cmd))
        follow_link(app, link->second.target);
}

// A press on `cell` now, with the selection as it stands.
LastClick press_on(const SheetApp& app, CellRef cell, double now_s) {
    LastClick press;
    press.row = cell.row;
    press.col = cell.col;
    press.time_ms = now_s * 1000;
    if (const auto* doc = app.session.active_doc()) {
        press.document = doc->uid;
        press.sheet = doc->wb->active_sheet;
        press.selection = doc->sel;
    }
    return press;
}

PressEnd cell_press(SheetApp& app, const PressFacts& f, gui::Vec2 p, PressKind kind) {
    CellRef cell = f.geo.cell_at(p);
    CellRef active = f.selection.active;
    if (auto arrow = validation_arrow(f.sheet, f.geo, active.row, active.col); arrow && gui::touch(*arrow, p)) {
        app.grid.list_picker = active;
        return PressEnd::Press;
    }
    if (is_filter_button(f.sheet, f.geo, p)) {
        app.grid.filter_menu = FilterMenuRequest{cell.col, cell.row, mirrored(f.geo, p)};
        return PressEnd::Press;
    }
    if (app.editor) {
        if (app.editor->can_point()) {
            point_cell(app, f.sheet_index, f.sheet.name, cell);
            if (kind == PressKind::DragStart && f.pointer)
                select_to_pointer(app, f.geo, f.sheet.name, f.sheet_index, *f.pointer);
            return PressEnd::Frame;
        }
        if (!app.commit_edit()) return PressEnd::Frame;
    }
    if (f.frame.on_fill_handle(p)) {
        app.grid.gesture = gesture::Fill{false, f.frame.source};
        return PressEnd::Press;
    }
    if (kind == PressKind::DragStart && f.frame.on_border(p)) {
        app.grid.gesture = gesture::MoveCells{cell.row, cell.col, false, 0, 0};
        return PressEnd::Press;
    }
    const gui::Modifiers& m = f.modifiers;
    if (is_double_click(app.grid.last_click, press_on(app, cell, f.now_s), m.shift)) {
        app.grid.last_click.reset();
        // The cell under the pointer is edited, wherever the active cell is.
        if (f.selection.active != cell) set_selection(app, {{"cell", cell.a1()}});
        app.begin_edit(std::nullopt, false);
        return PressEnd::Press;
    }
    if (m.shift) {
        // A Shift+drag goes straight to its first step, which keeps the earlier ranges.
        if (kind == PressKind::Click) {
            set_selection(app, shift_press_params(f.selection, cell));
            if (auto* doc = app.session.active_doc()) doc->sel.anchor = f.selection.anchor;
        }
    } else if (m.command) {
        select_ranges(app, {cell, cell}, true, cell.row, cell.col);
    } else {
        set_selection(app, {{"cell", cell.a1()}});
        if (kind == PressKind::Click) click_targets(app, f, p, cell);
    }
    app.grid.last_click = press_on(app, cell, f.now_s);
    app.grid.gesture = gesture::SelectCells{};
    app.grid.selecting = true;
    if (kind == PressKind::DragStart && f.pointer) select_to_pointer(app, f.geo, f.sheet.name, f.sheet_index, *f.pointer);
    return PressEnd::Press;
}

}  // namespace

PressEnd press(SheetApp& app, const PressFacts& f, gui::Vec2 origin, PressKind kind) {
    if (const auto action = outline::hit(f.geo, f.sheet, origin.x, origin.y)) {
        // A drag that starts on a button does nothing.
        if (kind == PressKind::Click) {
            auto [id, params] = action->command();
            app.run_or_alert(id, std::move(params));
        }
        return PressEnd::Press;
    }
    if (auto handle = freeze_handle_at(f.geo, origin)) {
        app.grid.gesture = gesture::Freeze{*handle == Axis::Columns, false, 0};
        return PressEnd::Press;
    }
    switch (zone_at(f.geo, origin)) {
    case Zone::Corner:
        if (!commit_before_selecting(app)) return PressEnd::Frame;
        set_selection(app, {{"range", WHOLE_SHEET.a1()}});
        return PressEnd::Press;
    case Zone::ColumnHeaders:
        return header_press(app, f, origin, kind, Axis::Columns);
    case Zone::RowHeaders:
        return header_press(app, f, origin, kind, Axis::Rows);
    case Zone::Cells:
        return cell_press(app, f, origin, kind);
    case Zone::Elsewhere:
        return PressEnd::Press;
    }
    return PressEnd::Press;
}

}  // namespace orlith_ui::grid
