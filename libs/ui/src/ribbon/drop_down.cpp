/*
 * Ties the toolkit's buttons to the control log, the key-tip badges and the popup menus. A menu's
 * opener is drawn first and its response passed in here, where its rectangle is logged and serves
 * as the anchor for badges and popup. The popup's contents are drawn separately by the caller
 * under the same id.
 */
#include "ribbon/drop_down.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::ribbon {

namespace {

constexpr float MAIN_PART_WIDTH = 25;  // of a split button

}  // namespace

void toggle_on_arrow(const char* id, const widgets::Response& arrow) {
    // Logged on each call, clicked or not, so the opener can be found while its menu is closed.
    log_menu_opener(id, arrow.rect);
    if (arrow.clicked) widgets::open_popup_menu(id, arrow.rect);
}

widgets::SplitResponse split(gui::Surface ui, icons::Icon icon, std::optional<gui::Rgba> swatch,
                             std::string_view tooltip, std::string_view name) {
    const widgets::SplitResponse r = widgets::split_button(ui, icon, swatch, tooltip);
    const gui::Rect arrow = r.second.rect;
    // The main part's rectangle is derived from the arrow's: an arrow starting at x = 125 gives a
    // main part from 100 to 125.
    log_control(name, {{arrow.min.x - MAIN_PART_WIDTH, arrow.min.y}, {arrow.min.x, arrow.max.y}});
    log_control(std::string(name) + " arrow", arrow);
    return r;
}

bool badged_button(SheetApp& app, gui::Surface ui, icons::Icon icon, std::string_view label, std::string_view tooltip,
                   std::string_view name, std::string_view target) {
    const widgets::Response r = widgets::big_button(ui, icon, label, tooltip, false);
    log_control(name, r.rect);
    if (!target.empty()) control_keytip(app, ui.ctx, target, r.rect);
    return r.clicked;
}

void menu_button(SheetApp& app, gui::Surface ui, const widgets::Response& r, std::string_view name, const char* id,
                 std::span<const MenuItem> items) {
    log_control(name, r.rect);
    std::vector<std::string_view> targets;
    // Separators are skipped and a repeated command id is kept once, in order of first appearance,
    // so three entries sharing one command give one target.
    for (const MenuItem& item : items)
        if (item.label != "-" && std::ranges::find(targets, item.id) == targets.end()) targets.push_back(item.id);
    group_keytips(app, ui.ctx, targets, r.rect);
    toggle_on_arrow(id, r);
}

void anchor_menu_button(SheetApp& app, gui::Surface ui, const widgets::Response& r, std::string_view name,
                        const char* id, std::span<const std::string_view> targets) {
    log_control(name, r.rect);
    anchor_keytip(app, ui.ctx, targets, r.rect);
    toggle_on_arrow(id, r);
}

void toggle_or_claim(SheetApp& app, std::string_view key, const char* id, const widgets::Response& r) {
    if (app.state.keytip_focus != key) {
        toggle_on_arrow(id, r);
        return;
    }
    // The request is cleared as it is taken; left set, it would open the menu again on the next
    // frame.
    app.state.keytip_focus.reset();
    log_menu_opener(id, r.rect);
    widgets::open_popup_menu(id, r.rect);
}

}  // namespace orlith_ui::ribbon
