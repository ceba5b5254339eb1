/*
 * Fills the conditional formatting menu, keeping no state between frames. Entries whose rule is
 * complete run home.conditionalFormat with the rule as JSON, while those that need more input open
 * a dialog. cf_menu has to be called while its menu is being drawn; it opens the submenus in
 * display order, and the helper for an open one submits the entries and acts on a click in the
 * same frame.
 */
#include <imgui.h>

#include <array>
#include <string>

#include "i18n/widget_text.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "ribbon/drop_down.h"

namespace orlith_ui::ribbon {

namespace {

using nlohmann::json;

// A submenu entry; true while its submenu is open and being drawn.
bool submenu(std::string_view label) {
    // Only the drawn text is translated. Both logs below receive the label as written in the code,
    // so logged names do not vary with the interface language.
    const bool open = widgets::submenu(i18n::widget_label(label).c_str());
    const gui::Rect entry{{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                          {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}};
    log_control(label, entry);
    log_menu_opener(label, entry);
    return open;
}

// The JSON library reads a braced list of pairs that start with a string as an object, so
// {{"type", "duplicate"}} arrives here as one rule object and is then nested under "rule".
void apply(SheetApp& app, json rule) { app.run_or_alert("home.conditionalFormat", {{"rule", std::move(rule)}}); }

void highlight_rules(SheetApp& app) {
    // The label doubles as the dialog's title, and op is what tells the four cellIs rules apart.
    const struct {
        std::string_view label, op;
    } comparisons[] = {
        {"Greater Than…", "greater"},
        {"Less Than…", "less"},
        {"Between…", "between"},
        {"Equal To…", "equal"},
    };
    for (const auto& c : comparisons) {
        if (entry(c.label))
            app.open_dialog("cfQuick", {{"type", "cellIs"}, {"operator", c.op}, {"title", c.label}});
    }
    if (entry("Text that Contains…"))
        app.open_dialog("cfQuick", {{"type", "containsText"}, {"title", "Text that Contains"}});
    if (entry("A Date Occurring…"))
        app.open_dialog("cfQuick", {{"type", "timePeriod"}, {"title", "A Date Occurring"}});
    // Applies at once: duplicates need no value.
    if (entry("Duplicate Values…")) apply(app, {{"type", "duplicate"}});
}

void top_bottom_rules(SheetApp& app, gui::Surface ui) {
    const std::string_view id = "home.conditionalFormat";
    // The six presets share one command and two rule types; flags make the difference, and a
    // missing flag means the plain form. "Bottom 10%" is top10 with rank 10, bottom and percent,
    // while "Top 10 Items" carries the rank alone. Rank stays 10 for percentages too, where it
    // counts percent instead of items.
    const std::array<MenuItem, 6> items = {{
        {"Top 10 Items", id, {{"rule", {{"type", "top10"}, {"rank", 10}}}}},
        {"Top 10%", id, {{"rule", {{"type", "top10"}, {"rank", 10}, {"percent", true}}}}},
        {"Bottom 10 Items", id, {{"rule", {{"type", "top10"}, {"rank", 10}, {"bottom", true}}}}},
        {"Bottom 10%", id, {{"rule", {{"type", "top10"}, {"rank", 10}, {"bottom", true}, {"percent", true}}}}},
        {"Above Average", id, {{"rule", {{"type", "aboveAverage"}}}}},
        {"Below Average", id, {{"rule", {{"type", "aboveAverage"}, {"below", true}}}}},
    }};
    menu_items(app, ui, items);
}

void data_bars(SheetApp& app) {
    const struct {
        std::string_view label, color;
    } bars[] = {
        {"Blue", "#638EC6"},   {"Green", "#63BE7B"},      {"Red", "#F8696B"},
        {"Orange", "#FFB628"}, {"Light Blue", "#008AEF"}, {"Purple", "#D6007B"},
    };
    // The colour travels as its hex string; nothing here parses it.
    for (const auto& bar : bars)
        if (entry(bar.label)) apply(app, {{"type", "dataBar"}, {"color", bar.color}});
}

void color_scales(SheetApp& app) {
    const struct {
        std::string_view label;
        std::array<std::string_view, 3> colors;  // two-colour scales leave the last empty
    } scales[] = {
        {"Green - Yellow - Red", {"#63BE7B", "#FFEB84", "#F8696B"}},
        {"Red - Yellow - Green", {"#F8696B", "#FFEB84", "#63BE7B"}},
        {"Green - White - Red", {"#63BE7B", "#FCFCFF", "#F8696B"}},
        {"Blue - White - Red", {"#5A8AC6", "#FCFCFF", "#F8696B"}},
        {"White - Green", {"#FCFCFF", "#63BE7B", ""}},
        {"White - Red", {"#FCFCFF", "#F8696B", ""}},
    };
    for (const auto& scale : scales) {
        if (!entry(scale.label)) continue;
        // Order matters, since the colours are sent in the sequence the label names them. Unused
        // slots are dropped, so "White - Green" sends two entries and "Green - Yellow - Red"
        // three.
        json colors = json::array();
        for (std::string_view color : scale.colors)
            if (!color.empty()) colors.push_back(color);
        apply(app, {{"type", "colorScale"}, {"colors", std::move(colors)}});
    }
}

void icon_sets(SheetApp& app) {
    const struct {
        // Set names cannot be derived from labels: "4 Ratings" sends 4Rating and "3 Traffic
        // Lights" sends 3TrafficLights1.
        std::string_view label, set;
    } sets[] = {
        {"3 Arrows", "3Arrows"},   {"3 Traffic Lights", "3TrafficLights1"}, {"3 Symbols", "3Symbols"},
        {"4 Ratings", "4Rating"},  {"5 Arrows", "5Arrows"},                 {"5 Quarters", "5Quarters"},
    };
    for (const auto& s : sets)
        if (entry(s.label)) apply(app, {{"type", "iconSet"}, {"set", s.set}});
}

void clear_rules(SheetApp& app, gui::Surface ui) {
    // One command serves both entries: without parameters it is the selection entry, and sheet set
    // to true widens it to the whole sheet.
    const std::array<MenuItem, 2> items = {{
        {"Clear Rules from Selected Cells", "home.clearRules", json::object()},
        {"Clear Rules from Entire Sheet", "home.clearRules", {{"sheet", true}}},
    }};
    menu_items(app, ui, items);
}

}  // namespace

void cf_menu(SheetApp& app, gui::Surface ui) {
    // ImGui wants EndMenu exactly when the menu reported itself open, so the call belongs inside
    // the branch, here and in the blocks below. Calling it for a closed submenu would unbalance
    // ImGui's window stack.
    if (submenu("Highlight Cells Rules")) {
        highlight_rules(app);
        ImGui::EndMenu();
    }
    if (submenu("Top/Bottom Rules")) {
        top_bottom_rules(app, ui);
        ImGui::EndMenu();
    }
    if (submenu("Data Bars")) {
        data_bars(app);
        ImGui::EndMenu();
    }
    if (submenu("Color Scales")) {
        color_scales(app);
        ImGui::EndMenu();
    }
    if (submenu("Icon Sets")) {
        icon_sets(app);
        ImGui::EndMenu();
    }
    ImGui::Separator();
    // json::object() passes an empty object, whereas a default-constructed json would be null.
    if (entry("New Rule…")) app.open_dialog("newFormattingRule", json::object());
    if (submenu("Clear Rules")) {
        clear_rules(app, ui);
        ImGui::EndMenu();
    }
    if (entry("Manage Rules…")) app.open_dialog("manageRules", json::object());
}

}  // namespace orlith_ui::ribbon
