/*
 * Draws the Page Layout tab as three groups: themes, page setup and sheet options. page_layout
 * reads the active sheet's options once, then hands draw_groups a list of callbacks that draw the
 * controls. The controls show the state they were given and don't write to the sheet: a choice
 * runs a named command through app or opens a dialog, and the new state is read on a later call. A
 * button with a menu is drawn before its in_popup call, and a shared id ties the two together.
 */
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "orlith_engine/cmd/view.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "ribbon/drop_down.h"
#include "ribbon/groups.h"
#include "gui/last_item.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;
using nlohmann::json;

// A button and its in_popup call must be given the same id, so both take it from here, and each
// menu needs an id of its own.
constexpr const char* THEMES_MENU = "ribbon.themes_menu";
constexpr const char* MARGINS_MENU = "ribbon.margins_menu";
constexpr const char* PAGE_ORIENTATION_MENU = "ribbon.orientation_menu";
constexpr const char* SIZE_MENU = "ribbon.size_menu";
constexpr const char* PRINT_AREA_MENU = "ribbon.print_area_menu";
constexpr const char* BREAKS_MENU = "ribbon.breaks_menu";
constexpr float SWATCH_SIDE = 12, SWATCH_GAP = 2, RTL_OUTLINE_RADIUS = 5;
// Between the Gridlines and Headings columns, so their captions read as two words.
constexpr float OPTION_COLUMN_GAP = 16;
// Picks colors[4] to colors[9] of a theme, so a theme must hold at least ten colors.
constexpr std::size_t FIRST_ACCENT = 4, ACCENT_COUNT = 6;
constexpr std::string_view ORIENTATION_KEY = "Page Layout|Orientation";
constexpr std::string_view SHEET_OPTION_VIEW_KEY = "Sheet Options|View";

constexpr std::string_view THEME_TARGETS[] = {"pageLayout.theme"};
constexpr std::string_view PRINT_AREA_TARGETS[] = {"pageLayout.printArea"};
constexpr std::string_view PAPERS[] = {"Letter", "Legal", "Tabloid", "Executive", "A3", "A4", "A5"};

// An entry without arguments leaves the third field at its default, as the one that names a dialog
// does.
const MenuItem MARGIN_ITEMS[] = {
    {"Normal", "pageLayout.margins", {{"preset", "normal"}}},
    {"Wide", "pageLayout.margins", {{"preset", "wide"}}},
    {"Narrow", "pageLayout.margins", {{"preset", "narrow"}}},
    {"Custom Margins…", "dialog:pageSetup"},
};
const MenuItem ORIENTATION_ITEMS[] = {
    {"Portrait", "pageLayout.orientation", {{"orientation", "portrait"}}},
    {"Landscape", "pageLayout.orientation", {{"orientation", "landscape"}}},
};
const MenuItem PRINT_AREA_ITEMS[] = {
    {"Set Print Area", "pageLayout.printArea"},
    {"Clear Print Area", "pageLayout.printArea", {{"clear", true}}},
};
// One command serves the three entries, and the flag set to true selects the action.
const MenuItem BREAK_ITEMS[] = {
    {"Insert Page Break", "pageLayout.breaks", {{"insert", true}}},
    {"Remove Page Break", "pageLayout.breaks", {{"remove", true}}},
    {"Reset All Page Breaks", "pageLayout.breaks", {{"reset", true}}},
};

// What the sheet-option boxes and the direction button show; a missing sheet shows the defaults.
struct SheetOptions {
    bool gridlines = true, headings = true, print_gridlines = false, print_headings = false, right_to_left = false;
};

SheetOptions sheet_options(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return {};
    const auto index = doc->wb->active_sheet_index();
    // A workbook may have no active sheet, so the index is tested before it is dereferenced.
    const auto* sheet = index ? doc->wb->sheet(*index) : nullptr;
    if (sheet == nullptr) return {};
    // These values fill SheetOptions by position. The fields are all bool, so a changed order on
    // either side would still compile and show the wrong state in the boxes.
    return {sheet->show_gridlines, sheet->show_headings, sheet->print.gridlines, sheet->print.headings,
            sheet->right_to_left};
}

// A row per built-in theme: its six accents, then its name, which applies it.
void themes_menu(SheetApp& app, gui::Surface menu) {
    for (const auto& theme : orlith_engine::cmd::view::themes()) {
        // The name as id keeps the items of one row apart from those of the next. The end pointer
        // is passed because a string_view need not end in a null character.
        ImGui::PushID(theme.name.data(), theme.name.data() + theme.name.size());
        for (std::size_t i = 0; i < ACCENT_COUNT; ++i) {
            // Taken before Dummy, which reserves the square and moves the cursor; the painter then
            // fills that same square without adding an item of its own.
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::Dummy(ImVec2(SWATCH_SIDE, SWATCH_SIDE));
            const std::uint32_t rgb = theme.colors[FIRST_ACCENT + i];
            const gui::Rect swatch{{at.x, at.y}, {at.x + SWATCH_SIDE, at.y + SWATCH_SIDE}};
            menu.painter.rect(swatch, gui::Rgba::opaque(rgb), std::nullopt, 1, gui::Corners{1, 1, 1, 1});
            char hex[8];
            // Six digits padded with zeros, so 0x00FF00 gives 00FF00. With the null that takes
            // seven of the eight bytes, and snprintf cuts off what does not fit.
            std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(rgb));
            log_control(std::string(theme.name) + " swatch " + hex, swatch);
            ImGui::SameLine(0, SWATCH_GAP);
        }
        ImGui::SameLine();
        if (text_entry(theme.name)) app.run_or_alert("pageLayout.theme", {{"name", theme.name}});
        ImGui::PopID();
    }
}

void size_menu(SheetApp& app) {
    for (const std::string_view paper : PAPERS)
        if (text_entry(paper)) app.run_or_alert("pageLayout.size", {{"paper", paper}});
}

// A big button with a menu of `items` whose badges lead on to its entries' groups.
void items_button(SheetApp& app, gui::Surface ui, Icon icon, std::string_view label, std::string_view tooltip,
                  std::string_view name, const char* id, std::span<const MenuItem> items) {
    menu_button(app, ui, widgets::big_button(ui, icon, label, tooltip, true), name, id, items);
    in_popup(id, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, items); });
}

// Orientation and Size get a key tip for their own command and open through toggle_on_arrow,
// whereas Margins and Breaks go through items_button and take their badges from the entries.
void page_setup_group(SheetApp& app, gui::Surface ui) {
    items_button(app, ui, Icon::Margins, "Margins", "Margins", "Margins", MARGINS_MENU, MARGIN_ITEMS);
    ImGui::SameLine();
    const widgets::Response orientation =
        widgets::big_button(ui, Icon::PageOrientation, ORIENTATION_KEY, ORIENTATION_KEY, true);
    // Logged under a plain name, since the label passed above is a lookup key and not the text
    // shown.
    log_control("Orientation", orientation.rect);
    control_keytip(app, ui.ctx, "pageLayout.orientation", orientation.rect);
    toggle_on_arrow(PAGE_ORIENTATION_MENU, orientation);
    in_popup(PAGE_ORIENTATION_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, ORIENTATION_ITEMS); });
    ImGui::SameLine();
    const widgets::Response size = widgets::big_button(ui, Icon::PaperSize, "Size", "Paper Size", true);
    log_control("Size", size.rect);
    control_keytip(app, ui.ctx, "pageLayout.size", size.rect);
    toggle_on_arrow(SIZE_MENU, size);
    in_popup(SIZE_MENU, ui.ctx, [&](gui::Surface) { size_menu(app); });
    ImGui::SameLine();
    anchor_menu_button(app, ui, widgets::big_button(ui, Icon::PrintArea, "Print\nArea", "Print Area", true),
                       "Print Area", PRINT_AREA_MENU, PRINT_AREA_TARGETS);
    in_popup(PRINT_AREA_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, PRINT_AREA_ITEMS); });
    ImGui::SameLine();
    items_button(app, ui, Icon::PageBreak, "Breaks", "Page Breaks", "Breaks", BREAKS_MENU, BREAK_ITEMS);
    ImGui::SameLine();
    const widgets::Response titles = widgets::big_button(ui, Icon::Sheet, "Print\nTitles", "Print Titles", false);
    log_control("Print Titles", titles.rect);
    control_keytip(app, ui.ctx, "pageLayout.printTitles", titles.rect);
    // Print Titles has no menu; it opens the page setup dialog with the Sheet tab named in the
    // arguments.
    if (titles.clicked) app.open_dialog("pageSetup", {{"tab", "Sheet"}});
}

// A check box on a copy of `shown`, logged as `name`; a changed copy runs `command` with the new value.
void option_box(SheetApp& app, gui::Surface ui, std::string_view label, std::string_view name,
                std::string_view command, bool shown) {
    bool copy = shown;
    // ImGui hides what follows ## but hashes the whole string. Both columns have boxes with the
    // same captions, so without the command their ids would collide;
    // Print##pageLayout.printGridlines and Print##pageLayout.printHeadings stay apart.
    const std::string id = std::string(i18n::current().tr(label)) + "##" + std::string(command);
    const bool changed = ImGui::Checkbox(id.c_str(), &copy);
    log_control(name, gui::last_item_rect());
    control_keytip(app, ui.ctx, command, gui::last_item_rect());
    if (changed && copy != shown) app.run_or_alert(command, {{"on", copy}});
}

// The caption is translated for display but joined untranslated into the logged names, so
// Gridlines gives Gridlines View and Gridlines Print whatever language is set.
void option_column(SheetApp& app, gui::Surface ui, std::string_view caption, std::string_view view_command,
                   bool view_shown, std::string_view print_command, bool printed) {
    ImGui::BeginGroup();
    ImGui::TextUnformatted(std::string(i18n::current().tr(caption)).c_str());
    option_box(app, ui, SHEET_OPTION_VIEW_KEY, std::string(caption) + " View", view_command, view_shown);
    option_box(app, ui, "Print", std::string(caption) + " Print", print_command, printed);
    ImGui::EndGroup();
}

void right_to_left(SheetApp& app, gui::Surface ui, bool on) {
    const widgets::Response r =
        widgets::big_button(ui, Icon::RightToLeft, "Sheet\nRight-to-Left", "Sheet Right-to-Left", false);
    log_control("Sheet Right-to-Left", r.rect);
    // The outline is the sign that the direction is on. An edge at 10 moves in to 10.5, so a line
    // one unit wide covers 10 to 11.
    if (on) {
        // Stroked inside the edge.
        const gui::Rect inner{{r.rect.min.x + 0.5f, r.rect.min.y + 0.5f}, {r.rect.max.x - 0.5f, r.rect.max.y - 0.5f}};
        const float radius = RTL_OUTLINE_RADIUS;
        ui.painter.rect(inner, std::nullopt, theme::Tokens::get(ui.ctx).separator, 1,
                        gui::Corners{radius, radius, radius, radius});
    }
    // Sends the opposite of the state shown, so the button works as a toggle.
    if (r.clicked) app.run_or_alert("view.rightToLeft", {{"on", !on}});
}

}  // namespace

void page_layout(SheetApp& app, gui::Surface ui) {
    const SheetOptions options = sheet_options(app);
    // The callbacks hold references to app and options, so they may run only while this call
    // lasts. Each draws on the surface it is handed, which need not be ui.
    const Group groups[] = {
        {"Themes", Icon::Theme,
         [&](gui::Surface u) {
             anchor_menu_button(app, u, widgets::big_button(u, Icon::Theme, "Themes", "Themes", true), "Themes",
                                THEMES_MENU, THEME_TARGETS);
             in_popup(THEMES_MENU, u.ctx, [&](gui::Surface menu) { themes_menu(app, menu); });
         }},
        {"Page Setup", Icon::Margins, [&](gui::Surface u) { page_setup_group(app, u); }},
        {"Sheet Options", Icon::Grid,
         [&](gui::Surface u) {
             option_column(app, u, "Gridlines", "view.gridlines", options.gridlines, "pageLayout.printGridlines",
                           options.print_gridlines);
             ImGui::SameLine(0, OPTION_COLUMN_GAP);
             option_column(app, u, "Headings", "view.headings", options.headings, "pageLayout.printHeadings",
                           options.print_headings);
             ImGui::SameLine();
             right_to_left(app, u, options.right_to_left);
         }},
    };
    draw_groups(app, ui, groups);
}

}  // namespace orlith_ui::ribbon
