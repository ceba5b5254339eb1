/*
 * Draws the bottom strip of sheet tabs each frame and turns clicks, drags and menu choices into
 * session commands. sheet_tabs takes the strip, lays out the arrows, the sheet navigator, the
 * scrolled tabs, the new-sheet button and the horizontal scrollbar from left to right, then runs
 * the context menu. What must outlive a frame sits in ctx.memory (scroll offset, reveal key, menu
 * target, rename focus) or in app (rename index and text), while app.tab_items is rebuilt on every
 * call as a log of what was drawn where.
 */
#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "i18n/widget_text.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/grid/scrollbars.h"
#include "orlith_ui/gui/panel.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/ribbon/combo.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/tabs/tab_logic.h"
#include "orlith_ui/tabs/tabs.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/color_palette.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::tabs {

namespace {

using nlohmann::json;
using icons::Icon;

constexpr float STRIP_HEIGHT = 32;
// Two less than the strip, so a centred tab leaves 1 free above and below.
constexpr float TAB_HEIGHT = 30;
constexpr float TAB_TEXT_POINTS = 13;
constexpr const char* MENU_ID = "sheet_tab_menu";
constexpr std::string_view RENAME_ID = "sheet_tab_rename";

// The tab whose context menu is open, kept between frames.
struct MenuTarget {
    std::uint64_t index = 0;
    // The name at the moment the menu was opened; Rename starts from this text.
    std::string name;
};

gui::Corners round(float r) { return {r, r, r, r}; }

// Packs red, green and blue into one number, red highest: 18, 52, 86 becomes 0x123456.
gui::Rgba rgba(orlith_model::style::RgbTriple c) {
    return gui::Rgba::opaque((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
}

void log_tab_item(SheetApp& app, std::string_view role, std::string_view label, gui::Rect rect) {
    app.tab_items.push_back({.role = std::string(role), .label = std::string(label), .rect = rect});
}

// A menu entry that logs itself; true when chosen.
bool menu_item(SheetApp& app, const char* label) {
    const bool chosen = ImGui::MenuItem(i18n::widget_label(label).c_str());
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // The log keeps the label as passed in, not the widget_label text that is drawn.
    log_tab_item(app, "menuItem", label, {{min.x, min.y}, {max.x, max.y}});
    return chosen;
}

// The rectangle of the ImGui item submitted last, so it must be read before another item is added.
gui::Rect last_rect() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return {{min.x, min.y}, {max.x, max.y}};
}

constexpr std::string_view RENAME_HELD = "sheet_tab_rename/held";  // the box held the keyboard last frame

// Only sets state; tab_area draws the box the next time it reaches this tab. Clearing the held
// flag makes rename_box ask for the keyboard at first instead of taking the missing focus for a
// loss.
void start_rename(SheetApp& app, gui::Context& ctx, std::uint64_t index, const std::string& name) {
    app.tab_rename = static_cast<std::uint32_t>(index);
    app.tab_rename_text = name;
    ctx.memory.kept<bool>(RENAME_HELD) = false;
}

// The box over the tab's name; it closes when it loses the keyboard.
void rename_box(SheetApp& app, gui::Surface ui, const TabEntry& tab, gui::Rect rect) {
    bool& held = ui.ctx.memory.kept<bool>(RENAME_HELD);
    const bool had_focus = ui.ctx.has_focus(RENAME_ID);
    // Another widget took the keyboard after the box's last frame (a click on the grid).
    const bool taken = held && !had_focus;
    // Neither focused nor held means the box has not had the keyboard yet, so it asks again each
    // frame until it gets it.
    if (!had_focus && !held) ui.ctx.request_focus(RENAME_ID);
    ImGui::SetCursorScreenPos(ImVec2(rect.min.x + 6, rect.min.y + 6));
    std::string text = app.tab_rename_text;
    widgets::TextFieldOptions options;
    options.font = {"ui", TAB_TEXT_POINTS};
    options.color = theme::Tokens::get(ui.ctx).text;
    options.width = rect.width() - 12;
    options.single_line = true;
    options.select_on_focus = true;
    const auto field = widgets::text_field(ui, RENAME_ID, text, options);
    app.tab_rename_text = text;
    // The box ends in three ways: the field reports an end, the keyboard was gone before this
    // frame's field ran, or it went while the field ran.
    const bool lost = field.ended.has_value() || taken || (had_focus && !ui.ctx.has_focus(RENAME_ID));
    held = !lost && ui.ctx.has_focus(RENAME_ID);
    if (!lost) return;
    const bool escaped = field.ended == gui::Key::Escape;
    const std::uint64_t index = tab.index;
    // The box closes before the command runs, so a refused name does not keep it open.
    app.tab_rename.reset();
    // When a key ended the edit the box may still own the keyboard, and it will not be drawn again
    // to give it up.
    if (ui.ctx.has_focus(RENAME_ID)) ui.ctx.focus.clear();
    // Escape and an unchanged name run no command; losing the keyboard to a click elsewhere does
    // rename.
    if (!escaped && text != tab.name) app.run_or_alert("sheet.rename", {{"sheet", index}, {"name", text}});
}

// The active tab gets a raised face, and an accent underline only when it has no colour of its
// own. A hover fill shows only on inactive tabs. The tab's colour bar comes last, so it lies over
// either background.
void paint_tab(gui::Painter& painter, const theme::Tokens& tokens, const TabEntry& tab, gui::Rect r, float text_width,
               bool hovered) {
    if (tab.active) {
        const gui::Rect face{{r.min.x, r.min.y - 1}, {r.max.x, r.max.y - 1}};
        painter.rect(face, tokens.raised, tokens.border, 1, round(4));
        if (!tab.color) {
            // The underline follows the name's width up to 48 and is centred: a name 30 wide gets
            // 30, one 80 wide gets 48.
            const float w = std::min(text_width, 48.0f), cx = (r.min.x + r.max.x) / 2;
            painter.rect({{cx - w / 2, r.max.y - 5.25f}, {cx + w / 2, r.max.y - 2.75f}}, tokens.accent, std::nullopt, 1,
                         round(1));
        }
    } else if (hovered) {
        painter.rect({{r.min.x, r.min.y + 1}, {r.max.x, r.max.y - 1}}, tokens.hover, std::nullopt, 1,
                     round(4));
    }
    if (tab.color)
        painter.rect({{r.min.x + 6, r.max.y - 5}, {r.max.x - 6, r.max.y - 2}}, rgba(*tab.color), std::nullopt, 1,
                     round(1));
}

// The tabs in their scrolled area of width `area.width()`.
void tab_area(SheetApp& app, gui::Surface ui, const theme::Tokens& tokens, gui::Rect area,
              const orlith_model::workbook::Workbook& wb, std::uint64_t uid) {
    // Built once per call, so a command run inside the loop below does not change how many tabs
    // this frame draws.
    const std::vector<TabEntry> entries = tab_entries(wb);
    // The active tab is scrolled into view only on a frame where this key changes. While it stays
    // the same, the user can wheel the active tab out of sight without it jumping back.
    const std::uint64_t key = reveal_key(wb.active_sheet, uid, entries, area.width());
    auto& stored = ui.ctx.memory.kept<std::optional<std::uint64_t>>("sheet_tabs/worksheet_tabs_reveal");
    const bool reveal = stored != key;
    stored = key;

    std::vector<float> widths, text_widths;
    float content = 0;
    for (const TabEntry& tab : entries) {
        // The active name is measured in the bold font it is drawn in, so a tab's width can change
        // when it is activated.
        const gui::TextLayout layout({tab.active ? "ui-bold" : "ui", TAB_TEXT_POINTS});
        const float t = layout.size(tab.name, 0).x;
        text_widths.push_back(t);
        // 16 of padding on each side with a floor of 72: a name 30 wide gives 72, one 50 wide
        // gives 82.
        widths.push_back(std::max(t + 32, 72.0f));
        content += widths.back();
    }

    // How far the tabs are scrolled to the left; it is a reference into ctx.memory, so changes
    // last into the next frame.
    float& offset = ui.ctx.memory.kept<float>("worksheet_tabs_horizontal");
    if (gui::Response::sense(ui.ctx, "worksheet_tabs_area", area).contains_pointer)
        offset -= wheel_motion(ui.ctx.input.scroll_x, ui.ctx.input.scroll_y);
    float x = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (reveal && entries[i].active) {
            // Moves the offset just far enough. With an area of 300 and an 80 wide tab at 350, an
            // offset of 0 becomes 130 and an offset of 400 becomes 350. A tab wider than the area
            // ends up aligned at its right edge.
            offset = std::min(offset, x);
            offset = std::max(offset, x + widths[i] - area.width());
        }
        x += widths[i];
    }
    // Comes after the wheel and the reveal so that neither can scroll past an end, and it also
    // pulls the offset back when tabs disappear. The inner max keeps the upper bound at 0 when all
    // tabs fit, since std::clamp needs it no lower than the lower one.
    offset = std::clamp(offset, 0.0f, std::max(content - area.width(), 0.0f));

    // The painter is shared with the rest of the strip, so its clip is put back after the loop.
    const gui::Rect old_clip = ui.painter.clip();
    ui.painter.set_clip(area);
    const a11y::Container list(ui.ctx, {.role = a11y::Role::PageTabList, .bounds = a11y::bounds(ui.ctx, area)}, "sheets");
    float left = area.min.x - offset;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TabEntry& tab = entries[i];
        const gui::Rect r{{left, area.min.y}, {left + widths[i], area.min.y + TAB_HEIGHT}};
        left = r.max.x;
        // Painting uses the full rectangle and relies on the clip, but the pointer is sensed only
        // over the visible part; otherwise a half-scrolled tab would take clicks meant for the
        // buttons beside the area.
        const gui::Rect sensed{{std::max(r.min.x, area.min.x), r.min.y}, {std::min(r.max.x, area.max.x), r.max.y}};
        // A tab scrolled fully out is neither sensed, logged nor painted, and its rename box is
        // not drawn either.
        if (sensed.width() <= 0) continue;
        auto response = gui::Response::sense(ui.ctx, "sheet_tab/" + std::to_string(tab.index), sensed);
        log_tab_item(app, "tab", tab.name, sensed);
        // When report returns true the tab counts as clicked with the primary button, so the
        // activation below serves both ways in.
        if (ui.ctx.a11y && a11y::report(ui.ctx,
                                        {.role = a11y::Role::PageTab,
                                         .states = a11y::Selectable | (tab.active ? a11y::Selected : 0u),
                                         .actions = a11y::Click,
                                         .name = tab.name,
                                         .bounds = a11y::bounds(ui.ctx, sensed)},
                                        tab.name))
            response.clicked = gui::PointerButton::Primary;
        paint_tab(ui.painter, tokens, tab, r, text_widths[i], response.hovered);
        // An empty tab_rename equals no index, so no tab shows the box.
        const bool renaming = app.tab_rename == tab.index;
        if (renaming) {
            rename_box(app, ui, tab, r);
        } else {
            ui.painter.text({.pos = {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2},
                             .text = tab.name,
                             .font = {tab.active ? "ui-bold" : "ui", TAB_TEXT_POINTS},
                             .color = tab.active ? tokens.accent : tokens.text,
                             .align = gui::TextAlign::Center,
                             .anchor = {0.5f, 0.5f}});
        }
        if (response.clicked == gui::PointerButton::Primary) activate_sheet(app, tab.index);
        if (response.double_clicked) start_rename(app, ui.ctx, tab.index, tab.name);
        // The sheet moves only on release. drag_target gets the centre and width of the whole tab
        // even if part of it is clipped, and an empty result runs nothing.
        if (response.drag_stopped && response.pointer)
            if (const auto to = drag_target(tab.index, response.pointer->x, (r.min.x + r.max.x) / 2, r.width()))
                app.run_or_alert("sheet.move", {{"sheet", tab.index}, {"to", *to}});
        if (response.clicked == gui::PointerButton::Secondary) {
            // Stored under the key that context_menu reads. A secondary click does not activate
            // the tab, so the target can differ from the active sheet.
            ui.ctx.memory.kept<MenuTarget>("sheet_tab_menu") = {tab.index, tab.name};
            widgets::open_popup_menu(MENU_ID);
        }
    }
    ui.painter.set_clip(old_clip);
}

void menu_entries(SheetApp& app, gui::Context& ctx, const MenuTarget& target) {
    const json sheet{{"sheet", target.index}};
    if (menu_item(app, "Insert Sheet")) app.run_or_alert("home.insertSheet", {{"before", target.index}});
    if (menu_item(app, "Delete")) app.run_or_alert("home.deleteSheet", sheet);
    if (menu_item(app, "Rename")) start_rename(app, ctx, target.index, target.name);
    if (menu_item(app, "Move or Copy\u2026")) app.open_dialog("moveSheet", sheet);
    // A duplicate is a move with the copy flag, aimed one past the source: sheet 2 sends 3 as its
    // destination.
    if (menu_item(app, "Duplicate"))
        app.run_or_alert("sheet.move", {{"sheet", target.index}, {"to", target.index + 1}, {"copy", true}});
    const auto* doc = app.session.active_doc();
    const bool color_open = widgets::submenu(i18n::widget_label("Tab Color").c_str());
    // Read before the submenu's own contents are submitted, while the last item is still the Tab
    // Color entry.
    const ImVec2 color_min = ImGui::GetItemRectMin(), color_max = ImGui::GetItemRectMax();
    log_tab_item(app, "menuItem", "Tab Color", {{color_min.x, color_min.y}, {color_max.x, color_max.y}});
    if (color_open) {
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        gui::Painter painter({{at.x, at.y}, {at.x + size.x, at.y + size.y}});
        // Without a document the palette is built from a default theme.
        const auto colors = widgets::palette_colors(doc != nullptr ? doc->wb->theme : orlith_model::style::Theme{});
        if (const auto picked = widgets::color_palette({ctx, painter}, colors, "No Color")) {
            app.run_or_alert("sheet.tabColor", {{"sheet", target.index}, {"color", *picked}});
            // The palette is not an ImGui menu item, so a pick has to close the popup itself.
            ImGui::CloseCurrentPopup();
        }
        // Must come before EndMenu, while the submenu is still the current window; afterwards the
        // shapes would land in the parent menu's draw list.
        gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
        ImGui::EndMenu();
    }
    ImGui::Separator();
    if (menu_item(app, "Hide")) app.run_or_alert("sheet.hide", sheet);
    if (menu_item(app, "Unhide\u2026")) app.run_or_alert("sheet.unhide", json::object());
    ImGui::Separator();
    // With no document, or no sheet at the active index, the entry reads as for an unprotected
    // sheet.
    const orlith_model::sheet::Sheet* active = doc != nullptr ? doc->wb->sheet(doc->wb->active_sheet) : nullptr;
    const bool is_protected = active != nullptr && active->protection.has_value();
    if (menu_item(app, is_protected ? "Unprotect Sheet\u2026" : "Protect Sheet\u2026"))
        app.open_dialog(is_protected ? "unprotectSheet" : "protectSheet", json::object());
    menu_item(app, "Select All Sheets");
}

void context_menu(SheetApp& app, gui::Context& ctx) {
    // Applies to the next window begun, so it must precede begin_popup_menu; it sets a least width
    // of 180 and no upper limit.
    ImGui::SetNextWindowSizeConstraints(ImVec2(180, 0), ImVec2(FLT_MAX, FLT_MAX));
    if (!widgets::begin_popup_menu(MENU_ID)) return;
    // Copied, so the entries hold no reference into ctx.memory, which start_rename writes to.
    const MenuTarget target = ctx.memory.kept<MenuTarget>("sheet_tab_menu");
    menu_entries(app, ctx, target);
    ImGui::EndPopup();
}

// Lists the sheets in a combo opened from the All sheets button. Each item's key is handled as a
// sheet index in decimal text, and other kinds of choice than a picked item are ignored.
void navigator(SheetApp& app, gui::Surface ui, const widgets::Response& button) {
    const auto* doc = app.session.active_doc();
    std::vector<ribbon::ComboItem> items;
    std::string current;
    if (doc != nullptr) {
        for (auto& [key, label] : navigator_items(*doc->wb)) items.push_back({std::move(key), std::move(label)});
        current = std::to_string(doc->wb->active_sheet);
    }
    const auto choice = ribbon::editable_combo(ui, button, "sheet_navigator", current, items, button.clicked);
    if (!choice || choice->kind != ribbon::ComboChoice::Kind::Picked) return;
    std::uint64_t index = 0;
    const char* end = choice->text.data() + choice->text.size();
    const auto [ptr, ec] = std::from_chars(choice->text.data(), end, index);
    // The whole text must be a number: "12" activates sheet 12, while "12a" stops at the letter
    // and does nothing.
    if (ec == std::errc{} && ptr == end) activate_sheet(app, index);
}

}  // namespace

void sheet_tabs(SheetApp& app, gui::Context& ctx, gui::Rect& remaining) {
    const gui::Rect strip = gui::panel::take(
        ctx, remaining,
        {.id = "sheet_tabs", .side = gui::panel::Side::Bottom, .size = STRIP_HEIGHT, .min = STRIP_HEIGHT,
         .max = STRIP_HEIGHT, .resizable = false});
    // Refilled by everything drawn below, the context menu included, so the list is complete only
    // when this function returns.
    app.tab_items.clear();
    app.tab_strip_rect = strip;
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    gui::Painter painter(strip);
    painter.rect(strip, tokens.bg_alt);
    const a11y::Container node(ctx, {.role = a11y::Role::Panel, .name = "Sheet tabs", .bounds = a11y::bounds(ctx, strip)},
                               "sheet tabs");
    painter.line(strip.min, {strip.max.x, strip.min.y}, tokens.border);

    // With no spacing the SameLine buttons sit edge to edge. It is popped before the context menu,
    // which keeps the normal spacing.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    const float centre_y = (strip.min.y + strip.max.y) / 2;
    const gui::Surface ui{ctx, painter};
    ImGui::SetCursorScreenPos(ImVec2(strip.min.x + 8, centre_y - 12));
    if (widgets::icon_button(ui, Icon::ChevronLeft, tokens.text_muted, "Previous sheet", {24, 24}).clicked)
        app.run_or_alert("sheet.previous", json::object());
    log_tab_item(app, "button", "Previous sheet", last_rect());
    ImGui::SameLine();
    if (widgets::icon_button(ui, Icon::ChevronRight, tokens.text_muted, "Next sheet", {24, 24}).clicked)
        app.run_or_alert("sheet.next", json::object());
    log_tab_item(app, "button", "Next sheet", last_rect());
    ImGui::SameLine();
    const auto all = widgets::icon_button(ui, Icon::AllSheets, tokens.text_muted, "All sheets", {24, 24});
    log_tab_item(app, "button", "All sheets", all.rect);
    navigator(app, ui, all);

    // Fetched after the buttons above, since their commands may have changed the active document.
    const auto* doc = app.session.active_doc();
    if (doc != nullptr) {
        const float area_left = all.rect.max.x + 8;
        // The tabs get 60 percent of the room right of the buttons but at least 100: 1000 free
        // gives 600, 120 free gives 100 instead of 72.
        const float area_width = std::max(100.0f, 0.6f * (strip.max.x - area_left));
        const gui::Rect area{{area_left, centre_y - TAB_HEIGHT / 2}, {area_left + area_width, centre_y + TAB_HEIGHT / 2}};
        tab_area(app, ui, tokens, area, *doc->wb, doc->uid);
        ImGui::SetCursorScreenPos(ImVec2(area.max.x + 6, centre_y - 13));
        const auto plus = widgets::icon_button(ui, Icon::Plus, tokens.text_muted, "New sheet (\u21e7F11)", {26, 26});
        if (plus.clicked) app.run_or_alert("home.insertSheet", json::object());
        log_tab_item(app, "button", "New sheet", plus.rect);
        float right = strip.max.x;
        // The scrollbar stops at the grid's right edge when that is known, else at the strip's
        // end; with no width left it is not drawn.
        if (app.grid_rect) right = std::min(right, app.grid_rect->max.x);
        const gui::Rect bar{{plus.rect.max.x + 8, centre_y - 7}, {right, centre_y + 7}};
        if (bar.width() > 0) grid::horizontal_scrollbar(app, ctx, painter, bar, tokens);
    }
    ImGui::PopStyleVar();
    // All that the helpers collected in painter reaches the window here, so any new drawing with
    // it belongs above this line.
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    context_menu(app, ctx);
}

}  // namespace orlith_ui::tabs
