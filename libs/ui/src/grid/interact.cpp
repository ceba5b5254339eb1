/*
 * Runs the grid's pointer and keyboard handling for one frame. interact() collects the facts of
 * the frame, then passes them through hover feedback, object presses, double-clicks, a new press
 * or a drag step, the end of a gesture, secondary clicks and finally the keyboard.
 * app.grid.gesture carries the drag from frame to frame: drag() advances it, and end_gesture()
 * clears it. Selections and line resizes take effect while dragging, whereas column moves, fills,
 * freezes and cell moves send their commands on release.
 */
#include "orlith_ui/grid/interact.h"

#include <imgui.h>

#include <algorithm>
#include <utility>

#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/grid/coalesce_undo.h"
#include "orlith_ui/grid/fill.h"
#include "orlith_ui/grid/header_commands.h"
#include "orlith_ui/grid/keyboard.h"
#include "orlith_ui/grid/hit.h"
#include "orlith_ui/grid/hover.h"
#include "orlith_ui/grid/object_commands.h"
#include "orlith_ui/grid/pointing.h"
#include "object_gestures.h"
#include "press.h"
#include "orlith_ui/grid/scroll.h"
#include "orlith_ui/grid/select_commands.h"
#include "orlith_ui/grid/selection_frame.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/now_ms.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

namespace {

void show_tooltip(std::string_view text) {
    // Headless frames have no toolkit to draw it.
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGui::BeginTooltip();
    // Both ends are passed because a string_view need not end in a null character.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::EndTooltip();
}

void hover_feedback(SheetApp& app, gui::Context& ctx, const gui::Response& r, const PressFacts& f) {
    if (!r.hovered || !f.pointer) return;
    bool corner = false;
    // A corner counts only on the selected object, not on another one under the pointer.
    if (app.selected_object)
        if (auto hit = chartview::hit(f.geo, f.sheet, *f.pointer); hit && hit->id == *app.selected_object)
            corner = on_resize_corner(hit->rect, *f.pointer);
    Hover hover = hover_at(f.geo, f.sheet, f.frame, f.selection, app.grid.gesture, *f.pointer,
                           {app.editor.has_value(), r.primary_down || r.secondary_down || r.middle_down, corner});
    ctx.cursor = hover.cursor;
    // Over a freeze grip the last hovered cell is kept; elsewhere it is replaced, and cleared when
    // the pointer is off the cells.
    if (!hover.on_freeze_handle) app.grid.hover_cell = hover.cell;
    if (hover.tooltip) show_tooltip(hover.translate ? i18n::current().tr(*hover.tooltip) : *hover.tooltip);
}

// A double-click on a header edge autofits, on the fill handle fills down; true when taken.
bool double_click(SheetApp& app, const PressFacts& f, gui::Vec2 p) {
    Zone zone = zone_at(f.geo, p);
    std::optional<Edge> edge;
    Axis axis = Axis::Columns;
    if (zone == Zone::ColumnHeaders) edge = col_edge(f.geo, f.sheet, p.x);
    if (zone == Zone::RowHeaders) {
        edge = row_edge(f.geo, f.sheet, p.y);
        axis = Axis::Rows;
    }
    // A header edge is tried before the fill handle. Only when neither is hit does the
    // double-click go on to normal press handling.
    if (edge) {
        Command autofit = autofit_command(f.selection.ranges, axis, edge->line);
        app.run_or_alert(autofit.id, std::move(autofit.params));
    } else if (f.frame.on_fill_handle(p)) {
        // The fill engine reports its own refusals; a fill-down that cannot run simply does nothing.
        if (auto fill = fill_down_command(f.sheet, f.frame.source)) (void)app.run_command(fill->id, std::move(fill->params));
    } else {
        return false;
    }
    // Drops whatever gesture the clicks recorded, so no later frame drags or commits it.
    app.grid.gesture = gesture::None{};
    app.grid.selecting = false;
    return true;
}

// Goes straight to the session and drops the result, so a refused step during a drag raises no
// message on every frame.
void run_session(SheetApp& app, const Command& command) { (void)app.session.run(command.id, command.params); }

void run_showing_failure(SheetApp& app, Command command) {
    if (auto done = app.run_command(command.id, std::move(command.params)); !done)
        app.message = Message{"Plenara Zarara", clean_error(done.error())};
}

// One dragged frame: the gesture's step, then automatic scrolling where the gesture allows it.
void drag(SheetApp& app, const PressFacts& f, gui::Vec2 p) {
    // Speed uses the real pointer position, but the cell is clamped, so a pointer outside the grid
    // still points at an edge cell while the view scrolls.
    gui::Vec2 speed = auto_scroll(f.geo, p);
    CellRef cell = clamped_cell(f.geo, p);
    GridGesture& g = app.grid.gesture;
    // Both directions scroll unless the branch below turns one off; row selection, for example,
    // scrolls only vertically.
    bool across = true, down = true;
    if (std::holds_alternative<gesture::SelectCells>(g)) {
        select_to_pointer(app, f.geo, f.sheet.name, f.sheet_index, p);
    } else if (const auto* rows = std::get_if<gesture::SelectRows>(&g)) {
        // The anchor row stays fixed and the pointer's row is the other end, above or below it.
        // The active cell is sent along unchanged.
        RangeRef range = whole_lines(Axis::Rows, rows->anchor, f.geo.row_at(p.y));
        run_session(app, {"selection.set", {{"range", range.a1()}, {"active", f.selection.active.a1()}}});
        across = false;
    } else if (const auto* cols = std::get_if<gesture::SelectColumns>(&g)) {
        RangeRef range = whole_lines(Axis::Columns, cols->anchor, f.geo.col_at(p.x));
        run_session(app, {"selection.set", {{"range", range.a1()}, {"active", f.selection.active.a1()}}});
        down = false;
    } else if (const auto* move = std::get_if<gesture::MoveColumns>(&g)) {
        // The new gesture is fully built before the assignment replaces the one that move points
        // into; move must not be used after it.
        g = move_columns_step(f.geo, f.sheet, move->source, p.x);
        down = false;
    } else if (std::holds_alternative<gesture::ResizeColumn>(g) || std::holds_alternative<gesture::ResizeRow>(g)) {
        const auto* col = std::get_if<gesture::ResizeColumn>(&g);
        // Each step computes the full size from the stored press position and size, and the
        // gesture is left as it was, so steps do not add up over a drag.
        ResizeStep step = col ? resize_column_step(*col, f.selection.ranges, p.x, f.geo.scale)
                              : resize_row_step(std::get<gesture::ResizeRow>(g), f.selection.ranges, p.y, f.geo.scale);
        app.toast = Toast{std::move(step.toast), now_ms()};
        run_session(app, step.command);
        // Every dragged frame runs a command of its own, so this follows each run and not just the
        // release.
        coalesce_last_undo(app.session);
        across = down = false;
    } else if (auto* freeze = std::get_if<gesture::Freeze>(&g)) {
        freeze->boundary = freeze_boundary(f.geo, freeze->columns ? Axis::Columns : Axis::Rows, p);
        // freeze_command() ignores an inactive gesture, so pressing a grip without dragging
        // changes nothing.
        freeze->active = true;
        across = down = false;
    } else if (auto* fill = std::get_if<gesture::Fill>(&g)) {
        *fill = {true, fill_target(f.frame.source, cell.row, cell.col)};
    } else if (auto* move_cells = std::get_if<gesture::MoveCells>(&g)) {
        // The grabbed cell's position goes in too, so the target depends on where the block was
        // picked up.
        CellRef target = move_target(f.frame.source, {move_cells->grab_row, move_cells->grab_col}, cell);
        move_cells->active = true;
        move_cells->target_row = target.row;
        move_cells->target_col = target.col;
    } else if (const auto* object = std::get_if<gesture::Object>(&g)) {
        drag_object(app, f.geo, *object, p);
        across = down = false;
    } else {
        across = down = false;  // idle
    }
    // Scrolling comes last, so the step above worked with the geometry this frame began with.
    scroll_by(app, across ? speed.x : 0, down ? speed.y : 0);
}

void end_gesture(SheetApp& app, const gui::Response& r, const PressFacts& f, bool command_held) {
    // The gesture is taken out and reset before any command runs, so it is gone even when a
    // command fails. Line resizes have no branch here, because their commands already ran during
    // the drag.
    GridGesture g = std::exchange(app.grid.gesture, gesture::None{});
    if (std::holds_alternative<gesture::SelectCells>(g)) {
        // One last step catches pointer movement in the frame of the release.
        if (r.drag_stopped && f.pointer) select_to_pointer(app, f.geo, f.sheet.name, f.sheet_index, *f.pointer);
    } else if (const auto* move = std::get_if<gesture::MoveColumns>(&g)) {
        // A drop that moves nothing gives no command.
        if (auto command = move_columns_command(*move)) run_showing_failure(app, std::move(*command));
    } else if (const auto* fill = std::get_if<gesture::Fill>(&g)) {
        if (fill->active)
            if (auto command = fill_command(f.frame.source, fill->target, command_held))
                run_showing_failure(app, std::move(*command));
    } else if (const auto* freeze = std::get_if<gesture::Freeze>(&g)) {
        // The boundary is compared with the counts now frozen, so an unchanged one sends nothing.
        if (auto command = freeze_command(*freeze, f.geo.frozen_rows, f.geo.frozen_cols))
            app.run_or_alert(command->id, std::move(command->params));
    } else if (const auto* move_cells = std::get_if<gesture::MoveCells>(&g)) {
        if (move_cells->active)
            if (auto commands = move_commands(f.frame.source, {move_cells->target_row, move_cells->target_col})) {
                // The order matters: the second command pastes what this one marked.
                run_session(app, commands->first);
                // A paste that fails leaves the cut marked, as a paste by hand would.
                (void)app.run_command(commands->second.id, std::move(commands->second.params));
            }
    }
    app.grid.selecting = false;
}

// Secondary clicks: the selection first where needed, then the menu's request.
void secondary(SheetApp& app, const gui::Response& r, const PressFacts& f) {
    if (r.clicked != gui::PointerButton::Secondary || !f.pointer || !r.pointer) return;
    // The menu and the keys typed next act on the clicked cell, so the entry is kept
    // where it was typed first; one refused stays open, and no menu opens over it.
    if (!app.commit_edit()) return;
    // Hit tests use the mirrored pointer, but the menus take the raw one, so in a right-to-left
    // sheet they still open where the user clicked.
    Zone zone = zone_at(f.geo, *f.pointer);
    // Without parameters the selection stays as it is.
    if (auto params = secondary_click_params(f.selection, zone, f.geo.cell_at(*f.pointer)))
        (void)app.session.run("selection.set", std::move(*params));
    if (zone == Zone::ColumnHeaders || zone == Zone::RowHeaders)
        app.grid.header_menu = HeaderMenuRequest{zone == Zone::RowHeaders ? HeaderKind::Rows : HeaderKind::Columns,
                                                 *r.pointer};
    else
        app.grid.context_menu = *r.pointer;
}

// Key releases and modifier keys do not count, so pressing Shift between two clicks still leaves a
// double-click.
bool typed_or_pressed(const gui::Event& e) {
    if (std::holds_alternative<gui::event::Text>(e)) return true;
    const auto* key = std::get_if<gui::event::KeyEvent>(&e);
    return key != nullptr && key->pressed && !gui::is_modifier_key(key->key);
}

}  // namespace

void interact(SheetApp& app, gui::Context& ctx, const gui::Response& r, const Geo& geo,
              const orlith_model::sheet::Sheet& sheet) {
    // A key between two presses makes them two single clicks.
    if (std::ranges::any_of(ctx.input.events, typed_or_pressed)) app.grid.last_click.reset();
    // While a text box or hf_edit is open, the grid handles neither pointer nor keys.
    if (app.text_box_edit || app.hf_edit) return;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    // The pointer is mirrored once here, so the helpers below can work as if the layout ran left
    // to right.
    const PressFacts f{.geo = geo,
                       .sheet = sheet,
                       .sheet_index = static_cast<std::uint32_t>(doc->wb->active_sheet),
                       .selection = doc->sel,
                       .frame = SelectionFrame::make(geo, sheet, doc->sel),
                       .pointer = r.pointer ? std::optional(mirrored(geo, *r.pointer)) : std::nullopt,
                       .modifiers = ctx.input.modifiers,
                       .now_s = ctx.input.time};
    const bool primary_click = r.clicked == gui::PointerButton::Primary;

    hover_feedback(app, ctx, r, f);
    // A press taken by an object ends the frame, before cells or the keyboard see it.
    if (object_presses(app, ctx, r, f)) return;
    if (primary_click && r.double_clicked && f.pointer && double_click(app, f, *f.pointer)) return;

    // A plain click starts a press only when no gesture is recorded, so the click that ends one
    // does not begin another.
    if (r.drag_started || (primary_click && std::holds_alternative<gesture::None>(app.grid.gesture))) {
        // A drag is recognised after the pointer has moved, so the press is placed where the
        // button went down.
        std::optional<gui::Vec2> origin = r.press_origin ? std::optional(mirrored(geo, *r.press_origin)) : f.pointer;
        if (!origin) return;
        PressKind kind = r.drag_started ? PressKind::DragStart : PressKind::Click;
        if (press(app, f, *origin, kind) == PressEnd::Frame) return;
    } else if (r.dragged && f.pointer) {
        drag(app, f, *f.pointer);
    }

    bool held = r.primary_down || r.secondary_down || r.middle_down;
    bool recorded = !std::holds_alternative<gesture::None>(app.grid.gesture);
    // Covers a release without a drag as well: a gesture is recorded but no button is down. It is
    // checked after press(), so a gesture recorded by a click in this frame can end in the same
    // frame.
    if (r.drag_stopped || (!r.dragged && !held && recorded)) end_gesture(app, r, f, ctx.input.modifiers.command);
    secondary(app, r, f);
    // An entry the click left open keeps the keyboard, or what is typed next goes nowhere.
    if ((primary_click || r.clicked == gui::PointerButton::Secondary) && !app.editor)
        ctx.request_focus(editor::GRID_FOCUS);
    // Runs last, so keys typed in this frame meet the selection the click has just made.
    keyboard(app, ctx, geo, sheet);
}

// Serves two cases: while a formula entry has a reference being pointed at, the drag rewrites that
// reference; otherwise it extends the sheet's selection.
void select_to_pointer(SheetApp& app, const Geo& geo, std::string_view sheet_name, std::uint32_t sheet_index,
                       gui::Vec2 point) {
    CellRef cell = clamped_cell(geo, point);
    if (app.editor && app.editor->ref_span) {
        if (app.editor->point_anchor) {
            CellRef anchor = *app.editor->point_anchor;
            app.editor->insert_ref(qualified_ref(spanning_ref(anchor, cell), sheet_index, sheet_name, app.editor->sheet));
        }
        // Returns even without an anchor, so pointing for a formula never changes the selection.
        return;
    }
    auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    // Copied by value before the command runs; the document is then looked up again rather than
    // reached through the old pointer.
    CellRef anchor = doc->sel.anchor;
    (void)app.session.run("selection.set", extend_params(doc->sel, cell));
    // The command resets the anchor; the drag keeps growing from the same one.
    if (auto* after = app.session.active_doc()) after->sel.anchor = anchor;
}

}  // namespace orlith_ui::grid
