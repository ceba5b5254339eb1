/*
 * Draws the bodies of the Draw and Automate tabs and acts on their clicks in the same frame. The
 * Draw body reads the ink tool and colour from the session to decide which button is outlined, and
 * a click sends a command that may change them; no selection is stored here. The Automate body
 * turns table rows into buttons, and a click opens the dialog its row names. Both pass their
 * groups to draw_groups as callbacks.
 */
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "ribbon/drop_down.h"
#include "ribbon/groups.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;
using nlohmann::json;

// The name is both the control-log name and the ImGui ID, so it must differ from row to row. The
// colour is compared with the session's and sent with the command.
const struct {
    std::string_view label, name, color;
} PENS[] = {
    {"Pen\nBlue", "Pen Blue", "#1F5FC9"},
    {"Pen\nBlack", "Pen Black", "#000000"},
    {"Pen\nRed", "Pen Red", "#D13B2F"},
    {"Highlighter", "Highlighter", "#F2E33A"},
};

// A badged row passes its kind as the key-tip target as well; Macros passes an empty one and gets
// no badge.
const struct {
    std::string_view label, name, tooltip, kind;
    bool badged;
} AUTOMATIONS[] = {
    {"Macros", "Macros", "Macros and scripts in this workbook (Alt+F8)", "macros", false},
    {"Command\nPalette", "Command Palette", "Search and run any command", "commandSearch", true},
    {"Agent\nControl", "Agent Control", "How agents drive Plenara Zarara (MCP / control channel)", "agents", true},
    {"Action\nJournal", "Action Journal", "Every command run in this session (replayable)", "journal", true},
    {"About\nPlenara Zarara", "About Plenara Zarara", "Version, contributors and the AI models that helped", "about",
     true},
};

// Letter case is ignored: "#1f5fc9" matches "#1F5FC9". Sizes are compared first because this form
// of std::equal would read past the end of a shorter b.
bool same_color(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative char values other than EOF, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A selected tool's outline lies on its button's edge.
void outline(gui::Surface ui) {
    // These read ImGui's last item, so the call must follow the button before another item is
    // drawn.
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ui.painter.rect({{min.x, min.y}, {max.x, max.y}}, std::nullopt, theme::Tokens::get(ui.ctx).accent, 2,
                    {5, 5, 5, 5});
}

void select_objects(SheetApp& app, gui::Surface ui) {
    if (ribbon::badged_button(app, ui, Icon::Shapes, "Select\nObjects", "Select and move ink and shapes",
                              "Select Objects", "draw.lasso"))
        app.run_or_alert("draw.lasso", json::object());
}

void pens(SheetApp& app, gui::Surface ui, const std::string& tool) {
    for (const auto& pen : PENS) {
        // With tool "pen" and colour "#d13b2f", Pen Red is selected: clicking it sends on=false,
        // while clicking Pen Blue sends on=true with its own colour.
        const bool selected = tool == "pen" && same_color(app.session.ink_color, pen.color);
        // The pens share a tooltip, which the toolkit would take for one button.
        ImGui::PushID(pen.name.data(), pen.name.data() + pen.name.size());
        const bool clicked = ribbon::badged_button(app, ui, Icon::Pen, pen.label, "Draw with ink", pen.name, {});
        ImGui::PopID();
        if (selected) outline(ui);
        // The test is on the label, which has no line break in this row; adding one would drop the
        // width from 12 to 2.
        const double width = pen.label == "Highlighter" ? 12.0 : 2.0;
        if (clicked) app.run_or_alert("draw.pen", {{"on", !selected}, {"color", pen.color}, {"width", width}});
        // This runs after the last pen too, which puts the eraser on the same row.
        ImGui::SameLine();
    }
    const bool erasing = tool == "eraser";
    const bool erase = ribbon::badged_button(app, ui, Icon::Eraser, "Eraser", "Erase ink strokes", "Eraser", {});
    if (erasing) outline(ui);
    if (erase) app.run_or_alert("draw.eraser", json::object());
}

void ink_to_shape(SheetApp& app, gui::Surface ui) {
    if (ribbon::badged_button(app, ui, Icon::Shapes, "Ink to\nShape", "Convert the last ink stroke to a shape",
                              "Ink to Shape", "draw.inkToShape"))
        app.run_or_alert("draw.inkToShape", json::object());
}

}  // namespace

void draw(SheetApp& app, gui::Surface ui) {
    // A copy, so a command run by one button cannot change the tool that the rest of this frame is
    // drawn with.
    const std::string tool = app.session.ink_tool;
    const Group groups[] = {
        {"Tools", Icon::Shapes, [&](gui::Surface u) { select_objects(app, u); }},
        {"Pens", Icon::Pen, [&](gui::Surface u) { pens(app, u, tool); }},
        {"Convert", Icon::Shapes, [&](gui::Surface u) { ink_to_shape(app, u); }},
    };
    draw_groups(app, ui, groups);
}

void automate(SheetApp& app, gui::Surface ui) {
    const Group groups[] = {{"Automate", Icon::Console, [&](gui::Surface u) {
                                 bool first = true;
                                 for (const auto& a : AUTOMATIONS) {
                                     if (!first) ImGui::SameLine();
                                     first = false;
                                     if (ribbon::badged_button(app, u, Icon::Console, a.label, a.tooltip, a.name,
                                                               a.badged ? a.kind : std::string_view{}))
                                         app.open_dialog(a.kind, json::object());
                                 }
                             }}};
    draw_groups(app, ui, groups);
}

}  // namespace orlith_ui::ribbon
