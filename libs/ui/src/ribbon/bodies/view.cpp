/*
 * Draws the View tab: workbook views, what the sheet shows, zoom, windows, display theme, and
 * interface size and language. view hands draw_groups one callback for each group, and these draw
 * their controls from the session, the app state or the active sheet. A click or a changed box
 * runs a named command through app or opens a dialog, and the result shows when the state is read
 * again. Many controls also register a key tip and a log entry for the rectangle they were drawn
 * in, so those calls must follow the drawing call.
 */
#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "orlith_ui/i18n/language.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/tooltip_box.h"
#include "ribbon/drop_down.h"
#include "ribbon/groups.h"
#include "ribbon/window_list.h"
#include "gui/last_item.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;
using nlohmann::json;
using orlith_model::sheet::SheetViewMode;

constexpr const char* FREEZE_MENU = "ribbon.freeze_menu";
constexpr const char* SWITCH_MENU = "ribbon.switch_windows_menu";
constexpr float THEME_BOX_WIDTH = 88, SETTING_BOX_WIDTH = 120, SHOW_COLUMN_GAP = 6;
// Grid size assumed by zoom_to_selection while no cell area is recorded.
constexpr float UNDRAWN_GRID_WIDTH = 1200, UNDRAWN_GRID_HEIGHT = 700;
// In list order, not sorted: 100 leads and is shown as Auto.
constexpr std::uint16_t SCALES[] = {100, 75, 90, 110, 125, 150, 175, 200};
const gui::FontId CAPTION_FONT{"ui", 11.5f};

// The first three entries also go to the Freeze Panes button in view, while its popup lists all
// four, so a new entry placed among the first three changes what the button receives.
const MenuItem FREEZE_ITEMS[] = {
    {"Freeze Panes", "view.freezePanes"},
    {"Freeze Top Row", "view.freezeTopRow"},
    {"Freeze First Column", "view.freezeFirstColumn"},
    {"Unfreeze Panes", "view.unfreezePanes"},
};

struct ThemeMode {
    std::string_view label, mode;
};
constexpr ThemeMode THEME_MODES[] = {{"System", "system"}, {"Light", "light"}, {"Dark", "dark"}};

// What the sheet-level boxes show; a missing document or sheet shows the defaults.
struct SheetShows {
    bool gridlines = true, headings = true, page_layout = false;
};

SheetShows sheet_shows(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return {};
    const auto index = doc->wb->active_sheet_index();
    const auto* sheet = index ? doc->wb->sheet(*index) : nullptr;
    if (sheet == nullptr) return {};
    // Filled by position. The third value decides whether the Ruler box is enabled and is true
    // just for the page layout mode.
    return {sheet->show_gridlines, sheet->show_headings, sheet->view == SheetViewMode::PageLayout};
}

// A check box on a copy of `shown`; a changed copy runs `command` with the new value.
void show_box(SheetApp& app, gui::Surface ui, std::string_view label, std::string_view command, bool shown,
              bool enabled = true) {
    bool copy = shown;
    // While disabled, ImGui ignores clicks, so Checkbox returns false and no command runs. The log
    // is told of the disabled state too.
    ImGui::BeginDisabled(!enabled);
    const bool changed = ImGui::Checkbox(std::string(i18n::current().tr(label)).c_str(), &copy);
    ImGui::EndDisabled();
    log_control(label, gui::last_item_rect(), enabled);
    control_keytip(app, ui.ctx, command, gui::last_item_rect());
    if (changed && copy != shown) app.run_or_alert(command, {{"on", copy}});
}

// A big button badged with its own key tip; true when clicked.
bool badged_button(SheetApp& app, gui::Surface ui, Icon icon, std::string_view label, std::string_view tooltip,
                   std::string_view target) {
    const widgets::Response r = widgets::big_button(ui, icon, label, tooltip, false);
    std::string name(label);
    // The line break in a label shapes the button's two lines; the logged name gets a space in its
    // place, so it reads Zoom to Selection on one line.
    std::ranges::replace(name, '\n', ' ');
    log_control(name, r.rect);
    control_keytip(app, ui.ctx, target, r.rect);
    return r.clicked;
}

// The float's shortest decimal as a JSON number; null when it is not finite.
json side(float value) {
    if (!std::isfinite(value)) return nullptr;
    std::array<char, 32> digits{};
    // A plain cast to double would expose the float's rounding: 812.3f becomes 812.29998779296875.
    // The shortest text that reads back as the same float is 812.3, and parsing it gives the
    // double nearest to that. One byte of the buffer is held back for the null that strtod needs.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size() - 1, value).ptr;
    *end = '\0';
    return std::strtod(digits.data(), nullptr);
}

void zoom_to_selection(SheetApp& app) {
    float w = UNDRAWN_GRID_WIDTH, h = UNDRAWN_GRID_HEIGHT;
    if (app.cells_rect) {
        w = app.cells_rect->max.x - app.cells_rect->min.x;
        h = app.cells_rect->max.y - app.cells_rect->min.y;
    }
    app.run_or_alert("view.zoomToSelection", {{"viewWidth", side(w)}, {"viewHeight", side(h)}});
}

void views_group(SheetApp& app, gui::Surface ui) {
    if (badged_button(app, ui, Icon::NormalView, "Normal", "Normal", "view.normal"))
        app.run_or_alert("view.normal", json::object());
    ImGui::SameLine();
    if (badged_button(app, ui, Icon::PageBreak, "Page Break\nPreview", "Page Break\nPreview",
                      "view.pageBreakPreview"))
        app.run_or_alert("view.pageBreakPreview", json::object());
    ImGui::SameLine();
    if (badged_button(app, ui, Icon::PageLayout, "Page\nLayout", "Page\nLayout", "view.pageLayout"))
        app.run_or_alert("view.pageLayout", json::object());
}

void show_group(SheetApp& app, gui::Surface ui) {
    const SheetShows shows = sheet_shows(app);
    ImGui::BeginGroup();
    // The stored flag says hidden, so it is inverted for the box, which can be changed only in
    // page layout mode.
    show_box(app, ui, "Ruler", "view.ruler", !app.session.ruler_hidden, shows.page_layout);
    show_box(app, ui, "Gridlines", "view.gridlines", shows.gridlines);
    ImGui::EndGroup();
    ImGui::SameLine(0, SHOW_COLUMN_GAP);
    ImGui::BeginGroup();
    const bool formula_bar = app.session.prefs.formula_bar;
    // A key tip for this box arrives as keytip_focus. It is cleared before the command runs, or
    // the bar could toggle again in the next frame. formula_bar was read earlier, so the box below
    // still shows the old value in this frame.
    if (app.state.keytip_focus == "view.formulaBar") {
        app.state.keytip_focus.reset();
        app.run_or_alert("view.formulaBar", {{"on", !formula_bar}});
    }
    show_box(app, ui, "Formula Bar", "view.formulaBar", formula_bar);
    show_box(app, ui, "Headings", "view.headings", shows.headings);
    ImGui::EndGroup();
}

void zoom_group(SheetApp& app, gui::Surface ui) {
    if (badged_button(app, ui, Icon::Zoom, "Zoom", "Zoom…", "dialog:zoom")) app.open_dialog("zoom", json::object());
    ImGui::SameLine();
    bool hundred = badged_button(app, ui, Icon::Search, "100%", "Zoom to 100%", "view.zoom");
    // Click and key tip are joined into one flag, so the command runs once even if both happen in
    // the same frame.
    if (app.state.keytip_focus == "view.zoom") {
        app.state.keytip_focus.reset();
        hundred = true;
    }
    if (hundred) app.run_or_alert("view.zoom", {{"percent", 100}});
    ImGui::SameLine();
    if (badged_button(app, ui, Icon::Zoom, "Zoom to\nSelection", "Zoom to Selection", "view.zoomToSelection"))
        zoom_to_selection(app);
}

// New Window, Arrange All and Switch Windows, whose menu lists the open documents.
void window_group(SheetApp& app, gui::Surface ui) {
    if (badged_button(app, ui, Icon::Plus, "New\nWindow", "New Window", "view.newWindow"))
        app.run_or_alert("view.newWindow", json::object());
    ImGui::SameLine();
    if (badged_button(app, ui, Icon::Grid, "Arrange\nAll", "Arrange All", "view.arrangeAll"))
        app.run_or_alert("view.arrangeAll", json::object());
    ImGui::SameLine();
    const widgets::Response r = widgets::big_button(ui, Icon::NormalView, "Switch\nWindows", "Switch Windows", true);
    log_control("Switch Windows", r.rect);
    control_keytip(app, ui.ctx, "view.switchWindows", r.rect);
    toggle_or_claim(app, "view.switchWindows", SWITCH_MENU, r);
    in_popup(SWITCH_MENU, ui.ctx, [&](gui::Surface) { window_list(app); });
}

// A combo entry logged by `name`; true when chosen, even when already selected.
bool combo_entry(std::string_view shown, std::string_view name, bool selected) {
    const bool chosen = ImGui::Selectable(std::string(shown).c_str(), selected);
    log_control(name, gui::last_item_rect());
    return chosen;
}

// Opens the combo `id`, logged by its id and by the text it shows; true while its list is open.
bool begin_combo(const char* id, float width, std::string_view preview) {
    ImGui::SetNextItemWidth(width);
    // The ## prefix gives the combo an id without a visible label.
    const bool open = ImGui::BeginCombo((std::string("##") + id).c_str(), std::string(preview).c_str());
    log_control(id, gui::last_item_rect());
    log_control(std::string(id) + " shows " + std::string(preview), gui::last_item_rect());
    // ImGui wants EndCombo after a true result and not after a false one, so callers keep it
    // inside their if.
    return open;
}

void theme_column(SheetApp& app) {
    const i18n::Language language = i18n::current();
    // Following the system wins over the dark flag, so dark counts only while system_theme is
    // false.
    const std::string_view mode = app.state.system_theme ? "system" : app.state.dark ? "dark" : "light";
    ImGui::BeginGroup();
    ImGui::TextUnformatted(std::string(language.tr("Display theme")).c_str());
    std::string_view current = "Light";
    for (const ThemeMode& m : THEME_MODES)
        if (m.mode == mode) current = m.label;
    if (begin_combo("display_theme", THEME_BOX_WIDTH, language.tr(current))) {
        for (const ThemeMode& m : THEME_MODES)
            if (combo_entry(language.tr(m.label), m.label, m.mode == mode))
                app.run_or_alert("view.theme", {{"mode", m.mode}});
        ImGui::EndCombo();
    }
    bool animations = app.state.animations;
    const bool changed = ImGui::Checkbox(std::string(language.tr("Animations")).c_str(), &animations);
    log_control("Animations", gui::last_item_rect());
    // The hover test refers to the last item, so no other item may be submitted between the check
    // box and this line.
    if (ImGui::IsItemHovered()) {
        widgets::tooltip_box(
            language.tr("Glide the selection outline to the cell you move to instead of jumping there"));
    }
    if (changed && animations != app.state.animations) app.run_or_alert("view.animations", {{"on", animations}});
    ImGui::EndGroup();
}

void setting_caption(gui::Surface ui, std::string_view text) {
    // Saved before Dummy moves the cursor. Dummy claims the caption's line at the width of a
    // setting box, and the painter then writes into it without taking part in the layout.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const std::string shown(i18n::current().tr(text));
    ImGui::Dummy(ImVec2(SETTING_BOX_WIDTH, ImGui::GetTextLineHeight()));
    ui.painter.text(
        {.pos = {at.x, at.y}, .text = shown, .font = CAPTION_FONT, .color = theme::Tokens::get(ui.ctx).text_muted});
}

std::string scale_text(std::uint16_t scale) {
    return scale == 100 ? std::string(i18n::current().tr("Auto")) : std::to_string(scale) + "%";
}

void size_column(SheetApp& app, gui::Surface ui) {
    ImGui::BeginGroup();
    setting_caption(ui, "Interface size");
    const std::uint16_t current = app.state.interface_scale;
    // A current scale missing from SCALES still shows in the closed box, but no entry is then
    // marked.
    if (begin_combo("ui_interface_size", SETTING_BOX_WIDTH, scale_text(current))) {
        for (const std::uint16_t scale : SCALES) {
            const std::string shown = scale_text(scale);
            // Logged as a percentage even for 100, so the logged name differs from the shown Auto
            // and does not depend on the language.
            if (combo_entry(shown, std::to_string(scale) + "%", scale == current))
                app.run_or_alert("view.interfaceScale", {{"percent", scale}});
        }
        ImGui::EndCombo();
    }
    ImGui::EndGroup();
}

// Wide enough for the longest language name, "Português (Brasil)", beside the arrow.
float language_box_width() {
    float widest = 0;
    // The cast needs the language values to run from 0 to COUNT - 1 without gaps.
    for (std::size_t i = 0; i < i18n::Language::COUNT; ++i) {
        const std::string_view name = i18n::Language(static_cast<i18n::Language::Value>(i)).native_name();
        widest = std::max(widest, ImGui::CalcTextSize(name.data(), name.data() + name.size()).x);
    }
    // Adds the padding on both sides and an arrow button as wide as a frame is high. A name 130
    // wide with padding 4 and frame height 20 gives 158; one 80 wide gives 108 and is raised to
    // the 120 of the other setting box.
    return std::max(SETTING_BOX_WIDTH, widest + ImGui::GetStyle().FramePadding.x * 2 + ImGui::GetFrameHeight());
}

void language_column(SheetApp& app, gui::Surface ui) {
    ImGui::BeginGroup();
    setting_caption(ui, "Interface language");
    const i18n::Language current = app.state.language;
    if (begin_combo("ui_language", language_box_width(), current.native_name())) {
        for (std::size_t i = 0; i < i18n::Language::COUNT; ++i) {
            const i18n::Language language(static_cast<i18n::Language::Value>(i));
            // Languages are listed under their own names, so a reader finds theirs whatever
            // language is set; the command takes the code.
            if (combo_entry(language.native_name(), language.native_name(), language == current))
                app.run_or_alert("app.language.set", {{"language", language.code()}});
        }
        ImGui::EndCombo();
    }
    ImGui::EndGroup();
}

}  // namespace

void view(SheetApp& app, gui::Surface ui) {
    // The callbacks hold app by reference, so draw_groups must run them before this call returns.
    const Group groups[] = {
        {"Workbook Views", Icon::NormalView, [&](gui::Surface u) { views_group(app, u); }},
        {"Show", Icon::Grid, [&](gui::Surface u) { show_group(app, u); }},
        {"Zoom", Icon::Zoom, [&](gui::Surface u) { zoom_group(app, u); }},
        {"Window", Icon::FreezePanes,
         [&](gui::Surface u) {
             menu_button(app, u, widgets::big_button(u, Icon::FreezePanes, "Freeze\nPanes", "Freeze Panes", true),
                         "Freeze Panes", FREEZE_MENU, std::span(FREEZE_ITEMS).first(3));
             in_popup(FREEZE_MENU, u.ctx, [&](gui::Surface menu) { menu_items(app, menu, FREEZE_ITEMS); });
             ImGui::SameLine();
             window_group(app, u);
         }},
        {"Theme", Icon::DarkMode, [&](gui::Surface) { theme_column(app); }},
        {"Interface", Icon::Settings,
         [&](gui::Surface u) {
             size_column(app, u);
             ImGui::SameLine();
             language_column(app, u);
         }},
    };
    draw_groups(app, ui, groups);
}

}  // namespace orlith_ui::ribbon
