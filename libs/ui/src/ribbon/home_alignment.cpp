/*
 * Draws the alignment controls in two rows and runs a command for each click. Pressed states come
 * from the style passed in, and a click changes nothing here directly: it goes out as a command,
 * and the buttons follow once the style they are given changes. The helpers share one layout rule:
 * those that end with `SameLine` leave the next helper on their row. The orientation and merge
 * menus are submitted right after their buttons, under the same pop-up id that opens them.
 */
#include <imgui.h>

#include <array>
#include <string>

#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/keytips/keytip_table.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/home.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "ribbon/drop_down.h"
#include "ribbon/typed.h"

namespace orlith_ui::ribbon {

namespace {

using nlohmann::json;
using icons::Icon;
using orlith_model::style::HAlign;
using orlith_model::style::Style;
using orlith_model::style::VAlign;

// The opener and `in_popup` must name the same id, or the click would open a pop-up that nothing
// draws.
constexpr const char* ORIENTATION_MENU = "ribbon.orientation_menu";
constexpr const char* MERGE_MENU = "ribbon.merge_menu";

struct Toggle {
    std::string_view id;
    Icon icon;
    std::string_view tooltip;
    bool on;
};

// `on` only sets the look of the button. The command gets no parameters, so it is not told which
// state was shown.
void toggle(SheetApp& app, gui::Surface ui, const Toggle& t) {
    const widgets::Response r = widgets::toggle_button(ui, t.icon, t.on, t.tooltip);
    log_control(t.tooltip, r.rect);
    control_keytip(app, ui.ctx, t.id, r.rect);
    if (r.clicked) app.run_or_alert(t.id, json::object());
}

// A caption beside a button, in the ribbon's text font; true when it was clicked,
// since the words are part of their button.
bool caption(gui::Surface ui, std::string_view english) {
    const std::string text(i18n::current().tr(english));
    const gui::FontId font{"ui", 12.5f};
    // The translated text is measured, so the clickable width follows the language.
    const gui::Vec2 size = gui::TextLayout(font).size(text, 0);
    const float row = ImGui::GetFrameHeight();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The id comes from the English words, so it stays the same when the language changes and
    // differs between captions.
    const bool clicked = ImGui::InvisibleButton(("##caption " + std::string(english)).c_str(), ImVec2(size.x, row));
    // Painted before the text so that the fill lies beneath it. It reaches 2 beyond the text on
    // both sides, while the clickable area does not.
    if (ImGui::IsItemHovered())
        ui.painter.rect({{at.x - 2, at.y}, {at.x + size.x + 2, at.y + row}}, theme::Tokens::get(ui.ctx).hover);
    // Centres the text in the row: a row of 23 and a text height of 15 put it 4 below the top.
    ui.painter.text({.pos = {at.x, at.y + (row - size.y) / 2},
                     .text = text,
                     .font = font,
                     .color = theme::Tokens::get(ui.ctx).text});
    return clicked;
}

void orientation(SheetApp& app, gui::Surface ui) {
    const widgets::Response r = widgets::small_button(ui, Icon::Orientation, "", "Orientation", true);
    log_control("Orientation", r.rect);
    control_keytip(app, ui.ctx, "home.orientation", r.rect);
    toggle_or_claim(app, "home.orientation", ORIENTATION_MENU, r);
    // Six entries run the same command and differ only in `angle`, which is a word except for
    // Horizontal, where it is the number 0. The last entry opens the dialog at its Alignment tab.
    const std::array<MenuItem, 8> items = {{
        {"Angle Counterclockwise", "home.orientation", {{"angle", "counterclockwise"}}},
        {"Angle Clockwise", "home.orientation", {{"angle", "clockwise"}}},
        {"Vertical Text", "home.orientation", {{"angle", "vertical"}}},
        {"Rotate Text Up", "home.orientation", {{"angle", "up"}}},
        {"Rotate Text Down", "home.orientation", {{"angle", "down"}}},
        {"Horizontal", "home.orientation", {{"angle", 0}}},
        {"-", "", json::object()},
        {"Format Cell Alignment…", "dialog:formatCells", {{"tab", "Alignment"}}},
    }};
    in_popup(ORIENTATION_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, items); });
}

// Left, centre and right show every sequence of their command that goes on past
// the typed letters, since one command has more than one sequence.
void horizontal_toggles(SheetApp& app, gui::Surface ui, HAlign current) {
    const struct {
        std::string_view id;
        HAlign align;
        Icon icon;
        std::string_view tooltip;
    } rows[] = {
        {"home.alignLeft", HAlign::Left, Icon::AlignLeft, "Align Left"},
        {"home.alignCenter", HAlign::Center, Icon::AlignCenter, "Center"},
        {"home.alignRight", HAlign::Right, Icon::AlignRight, "Align Right"},
    };
    // Empty until a key-tip letter is typed, and then no badges are drawn here.
    const std::string_view typed = typed_letters(app);
    for (const auto& row : rows) {
        // At most one of the three is pressed; any other alignment leaves them all up.
        const widgets::Response r = widgets::toggle_button(ui, row.icon, current == row.align, row.tooltip);
        log_control(row.tooltip, r.rect);
        if (!typed.empty()) {
            for (std::string_view sequence : keytips::keytip_table::sequences_for(row.id))
                keytip(app, ui.ctx, sequence, (r.rect.min.x + r.rect.max.x) / 2, r.rect.max.y);
        }
        if (r.clicked) app.run_or_alert(row.id, json::object());
        // Also runs after the last button, so the indent buttons carry on in this row.
        ImGui::SameLine();
    }
}

void indents(SheetApp& app, gui::Surface ui) {
    const gui::Rgba tint = theme::Tokens::get(ui.ctx).text;
    const struct {
        Icon icon;
        std::string_view tooltip, id;
    } rows[] = {{Icon::IndentDecrease, "Decrease Indent", "home.decreaseIndent"},
                {Icon::IndentIncrease, "Increase Indent", "home.increaseIndent"}};
    for (const auto& row : rows) {
        const widgets::Response r = widgets::icon_button(ui, row.icon, tint, row.tooltip, {24, 23});
        log_control(row.tooltip, r.rect);
        control_keytip(app, ui.ctx, row.id, r.rect);
        if (r.clicked) app.run_or_alert(row.id, json::object());
        ImGui::SameLine();
    }
}

void merge(SheetApp& app, gui::Surface ui) {
    const auto [main, arrow] = split(ui, Icon::MergeCenter, std::nullopt, "Merge & Center", "Merge & Center");
    // The key tip sits on the arrow half, though the main half runs the command of the same id.
    control_keytip(app, ui.ctx, "home.mergeCenter", arrow.rect);
    if (main) app.run_or_alert("home.mergeCenter", json::object());
    // Only the arrow opens the menu; its first entry repeats what the main half does.
    toggle_on_arrow(MERGE_MENU, arrow);
    const std::array<MenuItem, 4> items = {{
        {"Merge & Center", "home.mergeCenter", json::object()},
        {"Merge Across", "home.mergeAcross", json::object()},
        {"Merge Cells", "home.mergeCells", json::object()},
        {"Unmerge Cells", "home.unmergeCells", json::object()},
    }};
    in_popup(MERGE_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, items); });
}

}  // namespace

void alignment_group(SheetApp& app, gui::Surface ui, const Style& style) {
    ImGui::BeginGroup();
    const Toggle vertical[] = {
        {"home.alignTop", Icon::AlignTop, "Top Align", style.align.v == VAlign::Top},
        {"home.alignMiddle", Icon::AlignMiddle, "Middle Align", style.align.v == VAlign::Center},
        {"home.alignBottom", Icon::AlignBottom, "Bottom Align", style.align.v == VAlign::Bottom},
    };
    for (const Toggle& t : vertical) {
        toggle(app, ui, t);
        ImGui::SameLine();
    }
    orientation(app, ui);
    ImGui::SameLine();
    toggle(app, ui, {"home.wrapText", Icon::WrapText, "Wrap Text", style.align.wrap});
    ImGui::SameLine();
    // The words act as part of the button, so both must run the same command.
    if (caption(ui, "Wrap Text")) app.run_or_alert("home.wrapText", json::object());

    // There is no `SameLine` after the caption above, so the second row starts here.
    horizontal_toggles(app, ui, style.align.h);
    indents(app, ui);
    merge(app, ui);
    ImGui::SameLine();
    if (caption(ui, "Merge & Center")) app.run_or_alert("home.mergeCenter", json::object());
    ImGui::EndGroup();
}

}  // namespace orlith_ui::ribbon
