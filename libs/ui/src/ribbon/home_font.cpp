/*
 * Draws the Home tab's font controls as one ImGui group and turns clicks into command ids run
 * through the app. font_group is the entry point: it draws the combos and size steps, then calls
 * the helpers above it in screen order. Pressed states come from the style passed in, while the
 * last border preset, fill colour and font colour live in app.grid, where a menu pick stores them
 * and a split button's main half reads them back. For the split buttons, the arrow's toggle call
 * comes before the popup call with the same id.
 */
#include <imgui.h>

#include <array>
#include <string>

#include "orlith_model/style/color.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/border_preview/preset_button.h"
#include "i18n/widget_text.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/ribbon/combo.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/home.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/color_palette.h"
#include "ribbon/drop_down.h"

namespace orlith_ui::ribbon {

namespace {

using nlohmann::json;
using icons::Icon;
using orlith_model::style::Style;

// The label is English: it is translated for display and logged untranslated. The preset is what
// home.borders receives and what app.grid.border_preset keeps.
struct BorderRow {
    std::string_view label, preset;
};

constexpr BorderRow BORDER_ROWS[] = {
    {"Bottom Border", "bottom"},
    {"Top Border", "top"},
    {"Left Border", "left"},
    {"Right Border", "right"},
    {"No Border", "none"},
    {"All Borders", "all"},
    {"Outside Borders", "outside"},
    {"Thick Outside Borders", "thickOutside"},
    {"Bottom Double Border", "doubleBottom"},
    {"Thick Bottom Border", "thickBottom"},
    {"Top and Bottom Border", "topBottom"},
    {"Top and Thick Bottom Border", "topThickBottom"},
    {"Top and Double Bottom Border", "topDoubleBottom"},
    {"Inside Borders", "inside"},
};

// A click runs the command and leaves row.on alone, so the button changes its look once a later
// frame passes in a changed style. font_group relies on the SameLine after each button, since it
// calls underline next without one of its own.
void toggles(SheetApp& app, gui::Surface ui, const Style& style) {
    const struct {
        Icon icon;
        bool on;
        std::string_view tooltip, id, name;
    } rows[] = {
        {Icon::Bold, style.font.bold, "Bold (⌘B)", "home.bold", "Bold"},
        {Icon::Italic, style.font.italic, "Italic (⌘I)", "home.italic", "Italic"},
    };
    for (const auto& row : rows) {
        const widgets::Response r = widgets::toggle_button(ui, row.icon, row.on, row.tooltip);
        log_control(row.name, r.rect);
        control_keytip(app, ui.ctx, row.id, r.rect);
        if (r.clicked) app.run_or_alert(row.id, json::object());
        ImGui::SameLine();
    }
}

void underline(SheetApp& app, gui::Surface ui) {
    const auto [main, arrow] = split(ui, Icon::Underline, std::nullopt, "Underline (⌘U)", "Underline");
    control_keytip(app, ui.ctx, "home.underline", arrow.rect);
    // The main half sends no style, whereas the menu entries send "single" or "double" to the same
    // command.
    if (main) app.run_or_alert("home.underline", json::object());
    constexpr const char* MENU = "ribbon.underline_menu";
    toggle_on_arrow(MENU, arrow);
    const std::array<MenuItem, 2> items = {{
        {"Underline", "home.underline", {{"style", "single"}}},
        {"Double Underline", "home.underline", {{"style", "double"}}},
    }};
    in_popup(MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, items); });
}

void borders(SheetApp& app, gui::Surface ui) {
    // Not const, because an accessibility click is written into arrow.clicked below. That has to
    // happen before toggle_on_arrow reads the response, or the click would not reach the menu.
    auto [main, arrow] = split(ui, Icon::Borders, std::nullopt, "Borders", "Borders");
    if (ui.ctx.a11y && a11y::report(ui.ctx,
                                    {.role = a11y::Role::PushButton,
                                     .actions = a11y::Click,
                                     .name = std::string(i18n::current().tr("Border presets")),
                                     .bounds = a11y::bounds(ui.ctx, arrow.rect)},
                                    "Border presets"))
        arrow.clicked = true;
    control_keytip(app, ui.ctx, "home.borders", arrow.rect);
    // A reference into app.grid, so a pick in the menu changes what the main half sends from then
    // on: after Top Border, it sends "top".
    std::string& remembered = app.grid.border_preset;
    if (main) app.run_or_alert("home.borders", {{"preset", remembered}});
    constexpr const char* MENU = "ribbon.border_menu";
    toggle_on_arrow(MENU, arrow);
    in_popup(MENU, ui.ctx, [&](gui::Surface menu) {
        for (const BorderRow& row : BORDER_ROWS) {
            const bool picked = border_preview::preset_button(menu, i18n::shown(row.label), row.preset).clicked;
            log_control(row.label, {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                                    {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}});
            if (!picked) continue;
            remembered = std::string(row.preset);
            app.run_or_alert("home.borders", {{"preset", remembered}});
        }
        ImGui::Separator();
        if (entry("More Borders…")) app.open_dialog("formatCells", {{"tab", "Border"}});
    });
}

// With no active document the colours come from a default Theme, so the palettes can still be
// drawn.
std::array<orlith_model::style::RgbTriple, 12> theme_colors(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    return widgets::palette_colors(doc != nullptr ? doc->wb->theme : orlith_model::style::Theme{});
}

void color_button(SheetApp& app, gui::Surface ui, std::string& remembered, Icon icon, std::string_view command,
                  std::string_view tooltip, std::string_view none_label, std::string_view none_sent) {
    std::optional<gui::Rgba> swatch;
    // A remembered value that from_hex cannot parse leaves the swatch empty, yet the main half
    // still sends it unchanged.
    if (const auto color = orlith_model::style::Color::from_hex(remembered)) swatch = gui::Rgba::opaque(color->rgb());
    const auto [main, arrow] = split(ui, icon, swatch, tooltip, tooltip);
    control_keytip(app, ui.ctx, command, arrow.rect);
    if (main) app.run_or_alert(command, {{"color", remembered}});
    // Built from the command, so the fill and font menus have separate popup ids. It is a named
    // string because its c_str pointer is used by two calls.
    const std::string menu_id = "ribbon.menu:" + std::string(command);
    toggle_or_claim(app, command, menu_id.c_str(), arrow);
    const auto theme = theme_colors(app);
    in_popup(menu_id.c_str(), ui.ctx, [&](gui::Surface menu) {
        // The palette's first control is its "none" button.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const std::string none_shown(i18n::shown(none_label));
        const ImVec2 none = ImGui::CalcTextSize(none_shown.c_str());
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        // The palette call returns a pick but no rectangle, so the button's size is worked out
        // from the translated text plus padding on both sides: text of 50 by 13 with padding of 4
        // by 3 is logged as 58 by 19.
        log_control(none_label, {{at.x, at.y}, {at.x + none.x + 2 * padding.x, at.y + none.y + 2 * padding.y}});
        const auto picked = widgets::color_palette(menu, theme, none_shown);
        if (!picked) return;
        // "none" is not remembered, so the main half keeps the last real colour. No Fill sends
        // "none" to its command, while Automatic sends "auto".
        if (*picked != "none") remembered = *picked;
        app.run_or_alert(command, {{"color", *picked == "none" ? std::string(none_sent) : *picked}});
        ImGui::CloseCurrentPopup();
    });
}

}  // namespace

void font_group(SheetApp& app, gui::Surface ui, const Style& style) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    ImGui::BeginGroup();
    font_combo(app, ui, style);
    ImGui::SameLine();
    size_combo(app, ui, style);
    const struct {
        Icon icon;
        std::string_view tooltip, id;
    } steps[] = {{Icon::Plus, "Increase Font Size", "home.increaseFontSize"},
                 {Icon::Minus, "Decrease Font Size", "home.decreaseFontSize"}};
    for (const auto& step : steps) {
        ImGui::SameLine();
        const widgets::Response r = widgets::icon_button(ui, step.icon, tokens.text, step.tooltip, {22, 23});
        log_control(step.tooltip, r.rect);
        control_keytip(app, ui.ctx, step.id, r.rect);
        if (r.clicked) app.run_or_alert(step.id, json::object());
    }

    // No SameLine follows the size steps, so the toggles start a second row.
    toggles(app, ui, style);
    underline(app, ui);
    ImGui::SameLine();
    const widgets::Response strike =
        widgets::toggle_button(ui, Icon::Strikethrough, style.font.strike, "Strikethrough");
    log_control("Strikethrough", strike.rect);
    control_keytip(app, ui.ctx, "home.strikethrough", strike.rect);
    if (strike.clicked) app.run_or_alert("home.strikethrough", json::object());
    ImGui::SameLine();
    borders(app, ui);
    ImGui::SameLine();
    color_button(app, ui, app.grid.fill_color, Icon::FillColor, "home.fillColor", "Fill Color", "No Fill", "none");
    ImGui::SameLine();
    color_button(app, ui, app.grid.font_color, Icon::FontColor, "home.fontColor", "Font Color", "Automatic", "auto");
    ImGui::EndGroup();
}

}  // namespace orlith_ui::ribbon
