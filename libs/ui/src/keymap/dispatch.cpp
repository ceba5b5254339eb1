/*
 * Carries out a keyboard shortcut on the active sheet. A key press is looked up in the shortcut
 * table, and the action found is visited by a Performer, which runs a session command, opens a
 * dialog, begins a cell edit or leaves a request in the app's grid state. Selection actions
 * measure from the anchor and active cell read just before the visit. The result tells the caller
 * whether a shortcut took the key, not whether anything changed.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "orlith_engine/display.h"
#include "orlith_numfmt/format_value.h"
#include "orlith_ui/formula_locale/cell_edit_text.h"
#include "orlith_ui/grid/click_targets.h"
#include "orlith_ui/grid/hit.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/keymap/keymap.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::keymap {

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_formula::input::FormulaLocale;

constexpr double MAX_COLUMNS = 16384;
constexpr int MIN_ZOOM = 10;
constexpr int MAX_ZOOM = 400;

// Ctrl+Alt with a character typed in the same frame is AltGr typing, not a shortcut.
bool altgr_typing(const gui::Context& ctx, gui::Modifiers m) {
    // Alt alone is never taken for AltGr, so shortcuts such as Alt+Down go on to the lookup even
    // when text arrives in the same frame.
    if (!(m.alt && (m.ctrl || m.command || m.mac_cmd))) return false;
    return std::ranges::any_of(ctx.input.events,
                               [](const gui::Event& e) { return std::holds_alternative<gui::event::Text>(e); });
}

gui::Vec2 centre(const gui::Rect& r) { return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2}; }

// The smallest range holding both cells.
RangeRef spanning(CellRef a, CellRef b) {
    // Row and column are ordered separately, since the corner may lie on either side of the
    // anchor: (5, 2) and (1, 4) give (1, 2) to (5, 4).
    return {{std::min(a.row, b.row), std::min(a.col, b.col)}, {std::max(a.row, b.row), std::max(a.col, b.col)}};
}

FormulaLocale locale_of(const SheetApp& app) {
    return app.state.language == i18n::Language::Spanish ? FormulaLocale::Spanish : FormulaLocale::Canonical;
}

// The cell above as the editor would show it, or its value through "General".
std::string text_from_above(const SheetApp& app, CellRef active, bool formula) {
    // The caller must make sure that active.row is above 0, because both branches read row - 1.
    // Without a document or an active sheet the text is empty.
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return {};
    const auto& book = *doc->wb;
    const auto sheet_index = book.active_sheet_index();
    if (!sheet_index) return {};
    if (formula) return formula_locale::cell_edit_text(book, *sheet_index, active.row - 1, active.col, locale_of(app));
    const auto value = book.sheet(*sheet_index)->value(active.row - 1, active.col);
    return orlith_numfmt::format_value(value, orlith_engine::display::parsed("General"), book.date_system).text;
}

// Selects from the anchor to `corner`, keeping the anchor where it was.
void select_to(SheetApp& app, CellRef anchor, CellRef active, CellRef corner) {
    (void)app.session.run("selection.set", {{"range", spanning(anchor, corner).a1()}, {"active", active.a1()}});
    // Set after the command, which is given only a range and an active cell, so that the next
    // extension measures from the same anchor.
    if (auto* doc = app.session.active_doc()) doc->sel.anchor = anchor;
    app.grid.reveal_active = true;
    app.grid.reveal_extend = true;
}

// Default-width columns that fit in the scrolling part of the cell area.
std::int64_t screen_columns(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet) {
    // Dividing by the scale turns screen width into the units of column widths: cells 1000 wide
    // with 200 frozen at scale 2 leave 400, which holds 6 columns of 64.
    const double room = (static_cast<double>(geo.cells.max.x) - geo.cells.min.x - geo.frozen_width) / geo.scale;
    const double n = std::floor(std::max(1.0, room) / std::max(1.0, static_cast<double>(sheet.default_col_width)));
    // A zero scale gives infinity (max drops a NaN): clamp before converting.
    return static_cast<std::int64_t>(std::clamp(n, 1.0, MAX_COLUMNS));
}

void screen_move(SheetApp& app, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet, bool left,
                 bool extend) {
    // At least 1 even when no whole column fits, so the move cannot stall in a narrow window.
    const std::int64_t n = screen_columns(geo, sheet);
    (void)app.session.run("selection.move", {{"dr", 0}, {"dc", left ? -n : n}, {"extend", extend}});
    app.grid.reveal_active = true;
    app.grid.reveal_extend = extend;
}

bool has_dropdown_list(const orlith_model::sheet::Sheet& sheet, CellRef cell) {
    const auto holds = [cell](const RangeRef& r) {
        return r.start.row <= cell.row && cell.row <= r.end.row && r.start.col <= cell.col && cell.col <= r.end.col;
    };
    // A validation counts only if it shows its dropdown in the cell. One validation can cover
    // several ranges, whose end rows and columns are inclusive.
    return std::ranges::any_of(sheet.validations, [&](const auto& v) {
        return v.in_cell_dropdown && std::ranges::any_of(v.ranges, holds);
    });
}

void open_drop_down(SheetApp& app, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet, CellRef active) {
    // A validation list comes before a filter button when the cell has both. With neither, nothing
    // opens, yet the key still counts as handled.
    if (has_dropdown_list(sheet, active)) {
        app.grid.list_picker = active;
    } else if (sheet.has_filter_button(active.row, active.col)) {
        const gui::Rect button = grid::filter_button_rect(geo, sheet, active.row, active.col);
        // The request takes the column before the row, the reverse of CellRef. The position goes
        // through mirrored(), while the button's rectangle is worked out in the geometry's own
        // coordinates.
        app.grid.filter_menu = grid::FilterMenuRequest{active.col, active.row, grid::mirrored(geo, centre(button))};
    }
}

// One overload for each action that the table can yield; std::visit does not compile if an
// alternative has none. It holds references, so it must not outlive the dispatch call that builds
// it.
struct Performer {
    SheetApp& app;
    const grid::Geo& geo;
    const orlith_model::sheet::Sheet& sheet;
    gui::Modifiers modifiers;
    CellRef active;
    CellRef anchor;

    void operator()(const action::Command& c) const {
        app.run_or_alert(c.id, c.params);
        // Asked for after the command has run, so the grid scrolls to where the active cell ends
        // up.
        app.grid.reveal_active = true;
    }
    void operator()(const action::Dialog& d) const { app.open_dialog(d.kind, d.params); }
    void operator()(action::InsertDate) const { begin_with_clock(false); }
    void operator()(action::InsertTime) const { begin_with_clock(true); }
    void operator()(action::FormulaFromAbove) const { copy_from_above(true); }
    void operator()(action::ValueFromAbove) const { copy_from_above(false); }
    void operator()(action::SelectToSheetStart) const { select_to(app, anchor, active, CellRef{}); }
    void operator()(action::SelectToLastCell) const {
        // A sheet with nothing used has no last cell, so the selection goes to the same corner as
        // SelectToSheetStart.
        const auto used = sheet.used_range();
        select_to(app, anchor, active, used ? used->end : CellRef{});
    }
    void operator()(action::SelectToRowStart) const { select_to(app, anchor, active, CellRef{active.row, 0}); }
    void operator()(action::ScreenRight) const { screen_move(app, geo, sheet, false, modifiers.shift); }
    void operator()(action::ScreenLeft) const { screen_move(app, geo, sheet, true, modifiers.shift); }
    void operator()(action::EditCell) const { app.begin_edit(std::nullopt, false); }
    void operator()(action::ContextMenu) const {
        app.grid.context_menu = centre(geo.cell_rect(sheet, active.row, active.col));
    }
    void operator()(action::OpenDropDown) const { open_drop_down(app, geo, sheet, active); }
    void operator()(const action::Zoom& z) const {
        // The step is added before clamping: 395 + 10 stops at 400, and 15 - 10 stops at 10.
        const int percent = std::clamp(static_cast<int>(sheet.zoom) + z.change, MIN_ZOOM, MAX_ZOOM);
        app.run_or_alert("view.zoom", {{"percent", percent}});
    }

    void begin_with_clock(bool time) const {
        const auto* doc = app.session.active_doc();
        if (doc == nullptr) return;
        app.begin_edit(time ? time_text(*doc->wb) : today_text(*doc->wb), false);
    }
    void copy_from_above(bool formula) const {
        // The first row has nothing above it. This check also keeps text_from_above from reading
        // row -1.
        if (active.row == 0) return;
        app.begin_edit(text_from_above(app, active, formula), false);
    }
};

}  // namespace

bool dispatch(SheetApp& app, gui::Context& ctx, gui::Key key, std::optional<gui::Key> physical,
              gui::Modifiers modifiers, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet) {
    // Must come before the lookup: a character typed with AltGr would otherwise match a Ctrl+Alt
    // row and be lost to the cell.
    if (altgr_typing(ctx, modifiers)) return false;
    // With mac false the table's column for the other platforms is read, and Command counts as
    // Ctrl.
    const auto action = lookup(key, physical, modifiers, false);
    if (!action) return false;
    const auto* doc = app.session.active_doc();
    // Copied out before the visit because the actions change the selection they start from.
    // Without a document both fall back to a default cell.
    const CellRef active = doc != nullptr ? doc->sel.active : CellRef{};
    const CellRef anchor = doc != nullptr ? doc->sel.anchor : CellRef{};
    std::visit(Performer{app, geo, sheet, modifiers, active, anchor}, *action);
    return true;
}

}  // namespace orlith_ui::keymap
