#include "orlith_ui/grid/overlays.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "orlith_ui/grid/panes.h"
#include "orlith_ui/icons/icon.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::CellRef;
using orlith_model::sheet::Sheet;

constexpr gui::Rgba BUTTON_FILL = gui::Rgba::opaque(0xF5F5F5);
constexpr gui::Rgba BUTTON_OUTLINE = gui::Rgba::opaque(0xA0A0A0);
constexpr gui::Rgba BUTTON_ICON = gui::Rgba::opaque(0x3C3C3C);
constexpr float BUTTON_RADIUS = 2;
constexpr float BUTTON_ICON_INSET = 3;
constexpr gui::Rgba CONNECTOR = gui::Rgba::opaque(0x5A5A5A);
constexpr gui::Vec2 CONNECTOR_REACH{10, 6};
constexpr gui::Vec2 INPUT_OFFSET{8, 6};
constexpr float NOTE_GAP = 10;
// Rows above the first scrolled one that may still reach into the headers' band.
constexpr std::uint32_t ROWS_BEHIND = 256;

bool contains(const orlith_core::addr::RangeRef& r, CellRef c) noexcept {
    return r.start.row <= c.row && c.row <= r.end.row && r.start.col <= c.col && c.col <= r.end.col;
}

void paint_dropdown_button(gui::Painter& painter, const OverlayFacts& f) {
    const CellRef active = f.selection.active;
    const auto button = validation_arrow(f.sheet, f.geo, active.row, active.col);
    if (!button) return;
    const gui::Corners round{BUTTON_RADIUS, BUTTON_RADIUS, BUTTON_RADIUS, BUTTON_RADIUS};
    painter.rect(*button, BUTTON_FILL, BUTTON_OUTLINE, 1, round);
    const float in = BUTTON_ICON_INSET;
    icons::paint(painter, {{button->min.x + in, button->min.y + in}, {button->max.x - in, button->max.y - in}},
                 icons::Icon::ChevronDown, BUTTON_ICON);
}

std::optional<InputMessagePopup> input_message(const OverlayFacts& f) {
    const CellRef active = f.selection.active;
    if (f.list_picker == active) return std::nullopt;
    const auto& rules = f.sheet.validations;
    const auto rule = std::ranges::find_if(rules, [&](const auto& v) {
        return std::ranges::any_of(v.ranges, [&](const auto& r) { return contains(r, active); });
    });
    if (rule == rules.end() || !rule->show_input) return std::nullopt;
    if (rule->input_title.empty() && rule->input_message.empty()) return std::nullopt;
    const gui::Rect r = f.geo.cell_rect(f.sheet, active.row, active.col);
    if (under_frozen_panes(f.geo, active, r)) return std::nullopt;
    return InputMessagePopup{popup_place(f.geo, {r.min.x + INPUT_OFFSET.x, r.max.y + INPUT_OFFSET.y}),
                             rule->input_title, rule->input_message};
}

bool note_shown(const OverlayFacts& f, CellRef cell, const orlith_model::features::Comment& c) {
    if (!f.gesture_idle) return false;
    return c.visible || (f.show_all_notes && !c.threaded) || f.hover == cell;
}

// The rows whose notes can reach the view: the frozen ones and the scrolled ones in view.
std::vector<std::pair<std::uint32_t, std::uint32_t>> rows_in_view(const Geo& geo, gui::Rect clip) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    if (geo.frozen_rows > 0) spans.emplace_back(0, geo.frozen_rows - 1);
    const std::vector<Pane> panes = quadrants(geo);
    if (panes.empty() || panes.front().first_row < geo.frozen_rows) return spans;
    std::uint32_t first = panes.front().first_row;
    for (std::uint32_t n = 0; n < ROWS_BEHIND && first > geo.frozen_rows && geo.y(first) > clip.min.y; ++n) --first;
    spans.emplace_back(first, panes.front().last_row);
    return spans;
}

std::vector<NotePopup> notes(gui::Painter& painter, const OverlayFacts& f) {
    std::vector<NotePopup> shown;
    const auto& comments = *f.sheet.comments;
    const gui::Rect clip = painter.clip();
    for (const auto& [first, last] : rows_in_view(f.geo, clip)) {
        for (auto it = comments.lower_bound(CellRef{first, 0}); it != comments.end() && it->first.row <= last; ++it) {
            const CellRef cell = it->first;
            if (!note_shown(f, cell, it->second)) continue;
            const gui::Rect r = f.geo.cell_rect(f.sheet, cell.row, cell.col);
            if (!gui::touch(r, clip) || under_frozen_panes(f.geo, cell, r)) continue;
            const gui::Vec2 corner{r.max.x, r.min.y};
            painter.line(corner, {corner.x + CONNECTOR_REACH.x, corner.y + CONNECTOR_REACH.y}, CONNECTOR);
            shown.push_back({popup_place(f.geo, {r.max.x + NOTE_GAP, r.min.y}), cell, it->second});
        }
    }
    return shown;
}

std::optional<std::string> link_tip(const OverlayFacts& f) {
    if (!f.hover) return std::nullopt;
    const auto link = f.sheet.hyperlinks->find(*f.hover);
    if (link == f.sheet.hyperlinks->end()) return std::nullopt;
    return link_tip_text(link->second);
}

}  // namespace

PopupPlace popup_place(const Geo& geo, gui::Vec2 point) noexcept {
    if (!geo.rtl) return {point, false};
    return {{geo.rect.min.x + geo.rect.max.x - point.x, point.y}, true};
}

bool under_frozen_panes(const Geo& geo, CellRef cell, gui::Rect r) noexcept {
    const gui::Rect& c = geo.cells;
    if (geo.frozen_cols > 0 && cell.col >= geo.frozen_cols && c.min.x + geo.frozen_width >= r.max.x) return true;
    return geo.frozen_rows > 0 && cell.row >= geo.frozen_rows && c.min.y + geo.frozen_height >= r.max.y;
}

std::string link_tip_text(const orlith_model::features::Hyperlink& link) {
    if (link.tooltip) return *link.tooltip;
    return fmt::format("{}\nClick once to follow. Click and hold to select this cell.", link.target);
}

OverlayPopups paint_overlays(gui::Painter& painter, const OverlayFacts& f) {
    OverlayPopups popups;
    if (!f.editing) {
        paint_dropdown_button(painter, f);
        popups.input_message = input_message(f);
    }
    popups.notes = notes(painter, f);
    if (!f.editing) popups.link_tip = link_tip(f);
    if (f.trace_arrows) paint_tracers(painter, f.geo, f.sheet, f.selection.active, *f.trace_arrows);
    return popups;
}

}  // namespace orlith_ui::grid
