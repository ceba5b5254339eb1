#include "orlith_ui/control/inspect.h"

#include <cmath>
#include <cstddef>
#include <string>

#include <imgui.h>

#include "orlith_core/addr.h"
#include "orlith_engine/mode.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/ui_state_json.h"

namespace orlith_ui::control {
namespace {

using nlohmann::json;

json number(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

json window_size() {
    // The content area in points, as the host gave it to the toolkit this frame.
    if (ImGui::GetCurrentContext() == nullptr) return json::array({0.0, 0.0});
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    return json::array({number(size.x), number(size.y)});
}

json rect_value(const gui::Rect& rect) {
    return json::array({number(rect.min.x), number(rect.min.y), number(rect.width()), number(rect.height())});
}

json grid_area(const std::optional<gui::Rect>& cells) { return cells ? rect_value(*cells) : json(nullptr); }

json editor_object(const SheetApp& app) {
    if (!app.editor) return nullptr;
    const auto& edit = *app.editor;
    return {{"cell", orlith_core::addr::col_to_letters(edit.cell.col) + std::to_string(std::size_t{edit.cell.row} + 1)},
            {"text", edit.text},
            {"formulaBar", edit.in_formula_bar},
            {"point", edit.can_point()}};
}

json items_value(const std::vector<dialogs::Item>& items) {
    json list = json::array();
    for (const dialogs::Item& item : items)
        list.push_back({{"enabled", item.enabled}, {"label", item.label}, {"on", item.on},
                        {"rect", rect_value(item.rect)}, {"role", item.role}});
    return list;
}

json dialog_object(const SheetApp& app) {
    if (!app.dialog) return nullptr;
    const dialogs::Dialog& dialog = *app.dialog;
    json items = items_value(dialog.items);
    return {{"name", dialog.kind},
            {"title", dialog.title},
            {"values", dialog.shown_values()},
            {"tab", dialog.tab},
            {"rect", dialog.window ? rect_value(*dialog.window) : json(nullptr)},
            {"items", std::move(items)}};
}

// The pop-up menus the last frame showed, each with its entries.
json menus_value(const std::vector<gui::ShownMenu>& menus) {
    json list = json::array();
    for (const gui::ShownMenu& menu : menus) {
        json entries = json::array();
        for (const gui::ShownEntry& entry : menu.entries)
            entries.push_back({{"label", entry.label}, {"on", entry.on}, {"rect", rect_value(entry.rect)}});
        list.push_back({{"name", menu.name}, {"rect", rect_value(menu.rect)}, {"items", std::move(entries)}});
    }
    return list;
}

// The views drawn in the last frame, each with its items and rectangle.
json views_object(const SheetApp& app, const gui::Context& ctx) {
    json views = json::object();
    if (!ctx.last_shown.menus.empty()) views["menus"] = menus_value(ctx.last_shown.menus);
    if (!ctx.last_shown.tooltip.empty()) views["tooltip"] = ctx.last_shown.tooltip;
    if (app.backstage && app.backstage->rect.width() > 0)
        views["fileView"] = {{"items", items_value(app.backstage->items)}, {"rect", rect_value(app.backstage->rect)}};
    if (!app.backstage && app.tab_strip_rect.width() > 0)
        views["sheetTabs"] = {{"items", items_value(app.tab_items)}, {"rect", rect_value(app.tab_strip_rect)}};
    if (!app.backstage && app.state.status_bar && app.status_bar_rect.width() > 0)
        views["statusBar"] = {{"items", items_value(app.status_items)}, {"rect", rect_value(app.status_bar_rect)}};
    if (!app.backstage && app.pivot_rect.width() > 0)
        views["pivotPane"] = {{"items", items_value(app.pivot_items)}, {"rect", rect_value(app.pivot_rect)}};
    if (!app.backstage && !app.pane_name.empty())
        views["pane"] = {{"name", app.pane_name},
                         {"items", items_value(app.pane_items)},
                         {"rect", rect_value(app.pane_rect)}};
    return views;
}

json documents(const SheetApp& app) {
    json list = json::array();
    for (const auto& doc : app.session.docs)
        list.push_back({{"title", doc.display_title()}, {"dirty", !doc.wb.ptr_eq(doc.saved)}});
    return list;
}

}  // namespace

json inspect(const SheetApp& app, const gui::Context& ctx) {
    const SheetView view = app.view();
    json result = json::object();
    result["ui"] = ui_state_value(app.state);
    result["window"] = window_size();
    result["grid"] = grid_area(app.cells_rect);
    result["scroll"] = json::array({number(view.scroll_x), number(view.scroll_y)});
    result["editor"] = editor_object(app);
    // Who takes the keys typed next: "grid", an editor's id, a field's; null while no one does.
    result["focus"] = ctx.focus.empty() ? json(nullptr) : json(ctx.focus);
    result["dialog"] = dialog_object(app);
    result["backstage"] = app.backstage ? json(std::string(app.backstage->page.name())) : json(nullptr);
    result["message"] = app.message ? json{{"title", app.message->first}, {"text", app.message->second}} : json(nullptr);
    result["selectedChart"] = app.selected_object ? json(*app.selected_object) : json(nullptr);
    result["mode"] = std::string(orlith_engine::MODE_NAMES[static_cast<std::size_t>(app.session.mode)]);
    result["documents"] = documents(app);
    result["activeDocument"] = app.session.active;
    result["views"] = views_object(app, ctx);
    result["perf"] = {{"frameMs", number(app.draw_time_ms)}, {"gridMs", number(app.grid_time_ms)}, {"fps", number(app.fps)}};
    return result;
}

}  // namespace orlith_ui::control
