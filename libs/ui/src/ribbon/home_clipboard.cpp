/*
 * Draws the big Paste button with its menu, and beside it a column of Cut, Copy and Format
 * Painter. Paste, Cut and Copy go through the app's clipboard methods, while the menu entries and
 * the painter go out as commands. Whether the painter is armed is held in the session, which the
 * button reads afresh on each frame.
 */
#include <imgui.h>

#include <array>

#include "orlith_ui/keytips/keytip_table.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/home.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "ribbon/drop_down.h"
#include "ribbon/typed.h"

namespace orlith_ui::ribbon {

namespace {

using nlohmann::json;
using icons::Icon;

// The key-tip sequences of these ids are all shown on the one Paste button.
constexpr std::string_view PASTE_TARGETS[] = {"edit.paste", "edit.pasteSpecial", "dialog:pasteSpecial"};

void paste_menu(SheetApp& app, gui::Surface ui, const widgets::Response& paste) {
    const std::string_view typed = typed_letters(app);
    const bool by_keytip = typed == "HV" || typed == "E";
    constexpr const char* MENU = "ribbon.paste_menu";
    log_menu_opener(MENU, paste.rect, true);
    // A secondary click opens it at the pointer, a key tip under the button.
    if (paste.secondary_clicked) widgets::open_popup_menu(MENU);
    // Without the open check, letters that stay typed would open the menu anew on each frame.
    if (by_keytip && !ImGui::IsPopupOpen(MENU)) widgets::open_popup_menu(MENU, paste.rect);
    // The pasteSpecial entries share one command; `what` picks the content, and `transpose` or
    // `link` is added to a paste of all of it.
    const std::array<MenuItem, 8> items = {{
        {"Paste", "edit.paste", json::object()},
        {"Paste Values", "edit.pasteSpecial", {{"what", "values"}}},
        {"Paste Formulas", "edit.pasteSpecial", {{"what", "formulas"}}},
        {"Paste Formatting", "edit.pasteSpecial", {{"what", "formats"}}},
        {"Transpose", "edit.pasteSpecial", {{"what", "all"}, {"transpose", true}}},
        {"Paste Link", "edit.pasteSpecial", {{"what", "all"}, {"link", true}}},
        {"-", "", json::object()},
        {"Paste Special…", "dialog:pasteSpecial", json::object()},
    }};
    in_popup(MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, items); });
}

void format_painter(SheetApp& app, gui::Surface ui) {
    const bool armed = app.session.painter.has_value();
    const widgets::Response r =
        widgets::toggle_button(ui, Icon::FormatPainter, armed, "Format Painter (double-click to keep it on)");
    log_control("Format Painter", r.rect);
    // Tested before the single click: the first click of a pair has already armed the painter, so
    // treating the second as a plain click would disarm it instead of making it sticky.
    if (r.double_clicked) {
        app.run_or_alert("edit.formatPainter", {{"sticky", true}});
    } else if (r.clicked) {
        // A click on an armed painter drops it directly in the session, with no command run.
        if (armed)
            app.session.painter.reset();
        else
            app.run_or_alert("edit.formatPainter", json::object());
    }
}

}  // namespace

void clipboard_group(SheetApp& app, gui::Surface ui) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const std::string_view typed = typed_letters(app);

    const widgets::Response paste = widgets::big_button(ui, Icon::Paste, "Paste", "Paste (⌘V)", true);
    log_control("Paste", paste.rect);
    if (paste.clicked) app.paste_from_clipboard();
    // Badges are centred on the button's bottom edge: sides at 100 and 140 give 120.
    const float badge_x = (paste.rect.min.x + paste.rect.max.x) / 2;
    for (const std::string& sequence : keytips::keytip_table::group_extension(typed, PASTE_TARGETS))
        keytip(app, ui.ctx, sequence, badge_x, paste.rect.max.y);
    paste_menu(app, ui, paste);

    ImGui::SameLine();
    // The group fixes the left edge of the column, so the buttons after the first line up beside
    // Paste and not under it.
    ImGui::BeginGroup();
    const struct {
        Icon icon;
        std::string_view tooltip, id, name;
    } clips[] = {{Icon::Cut, "Cut (⌘X)", "edit.cut", "Cut"}, {Icon::Copy, "Copy (⌘C)", "edit.copy", "Copy"}};
    for (const auto& clip : clips) {
        const widgets::Response r = widgets::icon_button(ui, clip.icon, tokens.text, clip.tooltip, {26, 23});
        log_control(clip.name, r.rect);
        control_keytip(app, ui.ctx, clip.id, r.rect);
        // Cut and Copy share this call, and the id tells it which of the two was asked for.
        if (r.clicked) app.copy_to_clipboard(ui.ctx, clip.id);
    }
    format_painter(app, ui);
    ImGui::EndGroup();
}

}  // namespace orlith_ui::ribbon
