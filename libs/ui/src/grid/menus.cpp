#include "orlith_ui/grid/menus.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_engine/cmd/data.h"
#include "orlith_ui/grid/click_targets.h"
#include "orlith_ui/grid/filter_menu_state.h"
#include "orlith_ui/grid/menu_bodies.h"
#include "orlith_ui/grid/overlays.h"
#include "orlith_ui/gui/popup_corner.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/popup_menu.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

constexpr gui::Vec2 FILTER_MENU_OFFSET{-180, 10};
// Our own windows rather than the toolkit's popups, whose closing rules are not ours.
constexpr ImGuiWindowFlags MENU_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;

bool same(const FilterMenuRequest& a, const FilterMenuRequest& b) noexcept {
    return a.col == b.col && a.header_row == b.header_row && a.anchor == b.anchor;
}

bool same(const HeaderMenuRequest& a, const HeaderMenuRequest& b) noexcept {
    return a.kind == b.kind && a.anchor == b.anchor;
}

bool inside(gui::Rect r, float x, float y) noexcept {
    return r.min.x <= x && x <= r.max.x && r.min.y <= y && y <= r.max.y;
}

std::string area_id(std::string_view menu) { return fmt::format("menu_rect:{}", menu); }

// The window's area; without the toolkit nothing bounds a menu.
gui::Rect menu_window_bounds() {
    constexpr float FAR = 1e9f;
    if (ImGui::GetCurrentContext() == nullptr) return {{-FAR, -FAR}, {FAR, FAR}};
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    return {{viewport->WorkPos.x, viewport->WorkPos.y},
            {viewport->WorkPos.x + viewport->WorkSize.x, viewport->WorkPos.y + viewport->WorkSize.y}};
}

// The menu's window at its place, kept inside the window, in front of everything;
// its rectangle, kept in the widget memory while it is shown. `anchor` is what it
// hangs from. Without the toolkit the body is not drawn and the menu keeps its
// last size at its place, at first none.
template <typename Body>
gui::Rect menu_window(gui::Context& ctx, const char* id, PopupPlace place, gui::Rect anchor, Body body) {
    const gui::Rect* last = ctx.memory.find<gui::Rect>(area_id(id));
    const gui::Vec2 size = ImGui::GetCurrentContext() != nullptr ? widgets::next_window_size(id)
                                                                 : gui::Vec2{last ? last->width() : 0, last ? last->height() : 0};
    const gui::Vec2 wanted{place.opens_left ? place.corner.x - size.x : place.corner.x, place.corner.y};
    const gui::Vec2 corner = gui::popup_corner(wanted, anchor, size, menu_window_bounds());
    gui::Rect area{corner, {corner.x + size.x, corner.y + size.y}};
    if (ImGui::GetCurrentContext() != nullptr) {
        gui::MenuRecording recording(ctx.shown, id);
        ImGui::SetNextWindowPos({corner.x, corner.y}, ImGuiCond_Always);
        // Framed as the toolkit's pop-up menus are: their fill and their margin.
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, widgets::menu_padding());
        const bool shown_body = ImGui::Begin(id, nullptr, MENU_FLAGS);
        ImGui::PopStyleVar();
        ImGui::PopStyleColor();
        if (shown_body) body();
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        const ImVec2 pos = ImGui::GetWindowPos(), shown = ImGui::GetWindowSize();
        ImGui::End();
        area = {{pos.x, pos.y}, {pos.x + shown.x, pos.y + shown.y}};
        recording.set_rect(area);
    }
    ctx.memory.temp<gui::Rect>(area_id(id)) = area;
    return area;
}

gui::Rect menu_point_rect(gui::Vec2 p) noexcept { return {p, p}; }

// The filter button the menu hangs from, where the screen shows it.
gui::Rect filter_button_shown(const Geo& geo, const orlith_model::sheet::Sheet& sheet, const FilterMenuRequest& req) {
    const gui::Rect r = filter_button_rect(geo, sheet, req.header_row, req.col);
    if (!geo.rtl) return r;
    const float s = geo.rect.min.x + geo.rect.max.x;
    return {{s - r.max.x, r.min.y}, {s - r.min.x, r.max.y}};
}

// Whether a drawn menu closes: an entry asked to, or a press fell outside it after its first
// frame. Escape and lost focus close menus before they are drawn (`dismiss_menus`).
bool closes(const gui::FrameInput& input, bool asked, bool is_new, gui::Rect area) noexcept {
    return asked || (!is_new && pressed_outside(input, area));
}

const orlith_model::features::Validation* rule_at(const orlith_model::sheet::Sheet& sheet, CellRef cell) noexcept {
    const auto covers = [&](const RangeRef& r) {
        return r.start.row <= cell.row && cell.row <= r.end.row && r.start.col <= cell.col && cell.col <= r.end.col;
    };
    const auto& rules = sheet.validations;
    const auto rule = std::ranges::find_if(rules, [&](const auto& v) { return std::ranges::any_of(v.ranges, covers); });
    return rule == rules.end() ? nullptr : &*rule;
}

// A column's filter values as last listed, and the workbook they were listed from (held, so a
// changed workbook is always a different handle).
struct ListedValues {
    std::optional<orlith_engine::WorkbookHandle> wb;
    std::uint32_t sheet = 0;
    std::vector<std::pair<std::string, bool>> values;
};

// The values of the open menu's column, listed again only when the workbook changed: a column
// of a million rows takes milliseconds to list.
const std::vector<std::pair<std::string, bool>>& listed_values(gui::WidgetMemory& memory,
                                                                 const orlith_engine::DocState& doc,
                                                                 std::uint32_t index, std::uint32_t col,
                                                                 const std::optional<RangeRef>& table) {
    ListedValues& listed = memory.temp<ListedValues>(fmt::format("filter_values:{}", col));
    if (!listed.wb || !listed.wb->ptr_eq(doc.wb) || listed.sheet != index) {
        if (table) {
            // Listed from a copy that has the table's filter: the document stays as it was.
            orlith_model::workbook::Workbook book(doc.wb.get());
            book.sheet_mut(index)->autofilter = orlith_model::features::AutoFilter{*table, {}};
            listed.values = orlith_engine::cmd::data::filter_values(book, index, col);
        } else {
            listed.values = orlith_engine::cmd::data::filter_values(*doc.wb, index, col);
        }
        listed.wb = doc.wb;
        listed.sheet = index;
    }
    return listed.values;
}

void filter_menu(SheetApp& app, gui::Context& ctx, const Geo& geo, std::uint32_t index, const OpenMenus& before) {
    const FilterMenuRequest req = *app.grid.filter_menu;
    const bool is_new = !before.filter || !same(*before.filter, req);
    const auto* doc = app.session.active_doc();
    const auto* sheet = doc != nullptr ? doc->wb->sheet(index) : nullptr;
    if (sheet == nullptr) return;
    const auto table = table_filter_range(*sheet, req.header_row, req.col);
    const auto& values = listed_values(ctx.memory, *doc, index, req.col, table);
    touch_filter_state(ctx.memory, req.col, values);
    bool close = false;
    const std::string selection_id = filter_selection_id(req.col), search_id = filter_search_id(req.col);
    const gui::Rect button = filter_button_shown(geo, *sheet, req);
    const gui::Rect area =
        menu_window(ctx, "filter_menu", {filter_menu_corner(req.anchor), false}, button, [&] {
            menu_body::filter(app, ctx, {req.col, selection_id, search_id, values, !is_new, table}, close);
        });
    if (!closes(ctx.input, close, is_new, area)) return;
    forget_filter_state(ctx.memory, req.col);
    app.grid.filter_menu.reset();
    // The keys that follow in this frame and the next are the grid's again.
    if (ctx.has_focus(menu_body::FILTER_SEARCH_FIELD)) ctx.focus.clear();
}

void list_picker(SheetApp& app, gui::Context& ctx, const Geo& geo, std::uint32_t index, const OpenMenus& before) {
    const CellRef cell = *app.grid.list_picker;
    const auto* doc = app.session.active_doc();
    const auto* sheet = doc ? doc->wb->sheet(index) : nullptr;
    const auto* rule = sheet ? rule_at(*sheet, cell) : nullptr;
    if (rule == nullptr) {
        app.grid.list_picker.reset();
        return;
    }
    const auto items = orlith_engine::cmd::data::list_items(*doc->wb, index, *rule);
    gui::Rect r = geo.cell_rect(*sheet, cell.row, cell.col);
    if (geo.rtl) {
        const float s = geo.rect.min.x + geo.rect.max.x;
        r = {{s - r.max.x, r.min.y}, {s - r.min.x, r.max.y}};
    }
    const PopupPlace place = geo.rtl ? PopupPlace{{r.max.x, r.max.y}, true} : PopupPlace{{r.min.x, r.max.y}, false};
    bool close = false;
    const gui::Rect area =
        menu_window(ctx, "dv_list", place, r, [&] { menu_body::list(app, ctx, r, items, cell, close); });
    if (closes(ctx.input, close, before.list != cell, area)) app.grid.list_picker.reset();
}

void header_menu(SheetApp& app, gui::Context& ctx, const OpenMenus& before) {
    const HeaderMenuRequest req = *app.grid.header_menu;
    const bool is_new = !before.header || !same(*before.header, req);
    bool close = false;
    const gui::Rect area =
        menu_window(ctx, "header_menu", {req.anchor, false}, menu_point_rect(req.anchor),
                    [&] { menu_body::header(app, ctx, req.kind, close); });
    if (closes(ctx.input, close, is_new, area)) app.grid.header_menu.reset();
}

void context_menu(SheetApp& app, gui::Context& ctx, const OpenMenus& before) {
    const gui::Vec2 anchor = *app.grid.context_menu;
    const bool is_new = before.context != anchor;
    bool close = false;
    const gui::Rect area =
        menu_window(ctx, "cell_context", {anchor, false}, menu_point_rect(anchor),
                    [&] { menu_body::context(app, ctx, close); });
    if (closes(ctx.input, close, is_new, area)) app.grid.context_menu.reset();
}

// Closes the menus this frame's Escape or lost focus dismisses before they are drawn:
// a menu drawn once more would still lie under the pointer when the next frame routes its press.
void dismiss_menus(GridState& grid, gui::WidgetMemory& memory, const gui::FrameInput& input) {
    const bool escape = escape_pressed(input);
    if (!popup_dismissed(input)) return;
    if (grid.filter_menu) forget_filter_state(memory, grid.filter_menu->col);
    grid.filter_menu.reset();
    grid.list_picker.reset();
    grid.header_menu.reset();
    if (escape) grid.context_menu.reset();  // losing the window's focus leaves it open
}

}  // namespace

OpenMenus open_menus(const GridState& grid) {
    return {grid.filter_menu, grid.list_picker, grid.header_menu, grid.context_menu};
}

gui::Response sense_past_menus(gui::Context& ctx, const GridState& grid, gui::Rect grid_rect) {
    std::vector<gui::Rect> areas;
    const std::pair<bool, const char*> menus[] = {{grid.filter_menu.has_value(), "filter_menu"},
                                                  {grid.list_picker.has_value(), "dv_list"},
                                                  {grid.header_menu.has_value(), "header_menu"},
                                                  {grid.context_menu.has_value(), "cell_context"}};
    for (const auto& [open, id] : menus)
        if (const gui::Rect* area = open ? ctx.memory.find<gui::Rect>(area_id(id)) : nullptr) areas.push_back(*area);
    // The other pop-up menus over the grid (the ribbon's, the title bar's): a click on an entry is not the grid's.
    for (const gui::ShownMenu& menu : ctx.last_shown.menus) areas.push_back(menu.rect);
    if (areas.empty()) return gui::Response::sense(ctx, "grid", grid_rect);
    std::vector<gui::Event> all = ctx.input.events;
    std::erase_if(ctx.input.events, [&](const gui::Event& e) {
        const auto* b = std::get_if<gui::event::Button>(&e);
        return b && std::ranges::any_of(areas, [&](gui::Rect a) { return inside(a, b->x, b->y); });
    });
    gui::Response response = gui::Response::sense(ctx, "grid", grid_rect);
    ctx.input.events = std::move(all);
    return response;
}

bool escape_pressed(const gui::FrameInput& input) noexcept {
    return std::ranges::any_of(input.events, [](const gui::Event& e) {
        const auto* key = std::get_if<gui::event::KeyEvent>(&e);
        return key && key->pressed && key->key == gui::Key::Escape;
    });
}

bool popup_dismissed(const gui::FrameInput& input) noexcept { return !input.focused || escape_pressed(input); }

bool pressed_outside(const gui::FrameInput& input, gui::Rect area) noexcept {
    return std::ranges::any_of(input.events, [&](const gui::Event& e) {
        const auto* b = std::get_if<gui::event::Button>(&e);
        return b && b->pressed && !inside(area, b->x, b->y);
    });
}

gui::Vec2 filter_menu_corner(gui::Vec2 anchor) noexcept {
    return {anchor.x + FILTER_MENU_OFFSET.x, anchor.y + FILTER_MENU_OFFSET.y};
}

std::optional<RangeRef> table_filter_range(const orlith_model::sheet::Sheet& sheet, std::uint32_t header_row,
                                           std::uint32_t col) {
    if (sheet.autofilter) return std::nullopt;
    const auto table = std::ranges::find_if(sheet.tables, [&](const auto& t) {
        return t.range.start.row == header_row && t.range.start.col <= col && col <= t.range.end.col;
    });
    if (table == sheet.tables.end()) return std::nullopt;
    return table->range;
}

void show_menus(SheetApp& app, gui::Context& ctx, const Geo& geo, const OpenMenus& before) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    const auto index = static_cast<std::uint32_t>(doc->wb->active_sheet);
    dismiss_menus(app.grid, ctx.memory, ctx.input);
    if (app.grid.filter_menu) filter_menu(app, ctx, geo, index, before);
    if (app.grid.list_picker) list_picker(app, ctx, geo, index, before);
    if (app.grid.header_menu) header_menu(app, ctx, before);
    if (app.grid.context_menu) context_menu(app, ctx, before);
}

}  // namespace orlith_ui::grid
