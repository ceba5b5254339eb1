/*
 * Holds the pieces the ribbon's groups and menus share: separators, key tip badges, menu entries
 * and the dispatch of a chosen item. The badge helpers look up sequences for the letters typed so
 * far and pass them to keytip, which drops those that no longer match and paints the rest on the
 * foreground layer. menu_items draws a table of items with their badges and accessibility reports,
 * then sends a click to perform, which picks between a dialog, the clipboard and a command.
 * Controls are logged under their untranslated names.
 */
#include <imgui.h>

#include <algorithm>

#include "i18n/widget_text.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/keytips/keytip_table.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "ribbon/drop_down.h"
#include "ribbon/groups.h"
#include "ribbon/typed.h"

namespace orlith_ui::ribbon {

namespace {

// The line is inset at both ends, so it is 60 long within the 72 of reserved height.
constexpr float SEP_HEIGHT = 72, SEP_INSET = 6;
constexpr float MENU_ENTRY_WIDTH = 220, MENU_ENTRY_HEIGHT = 22;
const gui::FontId BADGE_FONT{"ui-bold", 10.5f};
constexpr float GROUP_BADGE_STEP = 18;  // between the badges of one control

// Selectable closes the popup it sits in when clicked, so callers of entry need not do so. The
// rectangle belongs to the last item and must be read before another one is submitted.
bool logged_entry(const std::string& shown, std::string_view logged) {
    const bool clicked = ImGui::Selectable(shown.c_str());
    log_control(logged, {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                         {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}});
    return clicked;
}

}  // namespace

// An empty result can mean that key tips are off or that nothing has been typed yet, which is why
// keytip checks the active flag itself. The view points into app.keytips and should not outlive a
// change to the typed letters.
std::string_view typed_letters(const SheetApp& app) noexcept {
    return app.keytips.active ? std::string_view(app.keytips.typed) : std::string_view();
}

void sep(gui::Surface ui) {
    // Taken before Dummy, which reserves the space and moves the cursor on.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(SEP_WIDTH, SEP_HEIGHT));
    const float x = at.x + SEP_WIDTH / 2;
    ui.painter.line({x, at.y + SEP_INSET}, {x, at.y + SEP_HEIGHT - SEP_INSET}, theme::Tokens::get(ui.ctx).separator);
}

void between_groups(gui::Surface ui) {
    ImGui::SameLine();
    sep(ui);
    ImGui::SameLine();
}

// Gives the letters still to be typed: with "H" typed, "HFF" yields "FF", while "H" itself and
// "NP" yield nothing. The result is a view into sequence, so it lives no longer than that string.
std::optional<std::string_view> keytip_text(bool active, std::string_view typed, std::string_view sequence) {
    if (!active || !sequence.starts_with(typed) || sequence.size() <= typed.size()) return std::nullopt;
    return sequence.substr(typed.size());
}

void paint_keytip(gui::Painter& painter, const gui::Context& ctx, std::string_view text, gui::Vec2 centre) {
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    const gui::Vec2 size = gui::TextLayout(BADGE_FONT).size(text, 0);
    // The extra 7 and 3 leave margins of 3.5 at the sides and 1.5 above and below, matching the
    // text offset used further down. Text of 12 by 13 gives a badge of 19 by 16.
    const float w = size.x + 7, h = size.y + 3;
    const gui::Rect badge{{centre.x - w / 2, centre.y - h / 2}, {centre.x + w / 2, centre.y + h / 2}};
    const gui::Corners corners{2, 2, 2, 2};
    painter.rect(badge, tokens.field_bg, std::nullopt, 1, corners);
    // The stroke lies inside the badge's edge.
    const gui::Rect inner{{badge.min.x + 0.5f, badge.min.y + 0.5f}, {badge.max.x - 0.5f, badge.max.y - 0.5f}};
    painter.rect(inner, std::nullopt, tokens.text_muted, 1, corners);
    painter.text({.pos = {badge.min.x + 3.5f, badge.min.y + 1.5f},
                  .text = std::string(text),
                  .font = BADGE_FONT,
                  .color = tokens.text});
}

void keytip(const SheetApp& app, gui::Context& ctx, std::string_view sequence, float x, float y) {
    const auto text = keytip_text(app.keytips.active, app.keytips.typed, sequence);
    if (!text) return;
    // Above every panel and popup, clipped to the window's content.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    gui::Painter painter({{viewport->WorkPos.x, viewport->WorkPos.y},
                          {viewport->WorkPos.x + viewport->WorkSize.x, viewport->WorkPos.y + viewport->WorkSize.y}});
    paint_keytip(painter, ctx, *text, {x, y});
    gui::emit(painter.shapes(), *ImGui::GetForegroundDrawList());
    // The logged rectangle has no size; it marks the badge's centre, and the name holds the
    // letters shown, not the full sequence.
    log_control("keytip " + std::string(*text), {{x, y}, {x, y}});
}

// The badge is centred on the control's bottom edge, so half of it hangs below.
void control_keytip(const SheetApp& app, gui::Context& ctx, std::string_view target, gui::Rect rect) {
    if (const auto sequence = keytips::keytip_table::control_badge(typed_letters(app), target))
        keytip(app, ctx, *sequence, (rect.min.x + rect.max.x) / 2, rect.max.y);
}

void anchor_keytip(const SheetApp& app, gui::Context& ctx, std::span<const std::string_view> targets,
                   gui::Rect rect) {
    if (const auto sequence = keytips::keytip_table::anchor_badge(typed_letters(app), targets))
        keytip(app, ctx, *sequence, (rect.min.x + rect.max.x) / 2, rect.max.y);
}

void group_keytips(const SheetApp& app, gui::Context& ctx, std::span<const std::string_view> targets,
                   gui::Rect rect) {
    const auto groups = keytips::keytip_table::group_extension(typed_letters(app), targets);
    // Also protects the next line, where size() - 1 on an empty list would wrap round to a huge
    // unsigned number.
    if (groups.empty()) return;
    // Spreads the badges evenly about the centre: three of them around 100 land at 82, 100 and
    // 118, and a single one lands at 100.
    float x = (rect.min.x + rect.max.x) / 2 - GROUP_BADGE_STEP * static_cast<float>(groups.size() - 1) / 2;
    for (const std::string& sequence : groups) {
        keytip(app, ctx, sequence, x, rect.max.y);
        x += GROUP_BADGE_STEP;
    }
}

// Shows the label untranslated, whereas entry below translates it and logs the English text.
bool text_entry(std::string_view label) { return logged_entry(std::string(label), label); }

bool entry(std::string_view english) { return logged_entry(i18n::widget_label(english), english); }

void menu_items(SheetApp& app, gui::Surface ui, std::span<const MenuItem> items) {
    const std::string_view typed = typed_letters(app);
    const i18n::Language language = i18n::current();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (item.label == "-") {
            ImGui::Separator();
            continue;
        }
        const std::string label(language.tr(item.label));
        const float width = std::max(MENU_ENTRY_WIDTH, ImGui::CalcTextSize(label.c_str()).x);
        // Scoping by index lets two items share a label without sharing an ImGui id.
        ImGui::PushID(static_cast<int>(i));
        bool clicked = ImGui::Selectable(label.c_str(), false, 0, ImVec2(width, MENU_ENTRY_HEIGHT));
        ImGui::PopID();
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        // A true result stands for a click made through accessibility, so it joins the same path
        // as a mouse click.
        if (ui.ctx.a11y && a11y::report(ui.ctx,
                                        {.role = a11y::Role::MenuItem,
                                         .actions = a11y::Click,
                                         .name = label,
                                         .bounds = a11y::bounds(ui.ctx, {{min.x, min.y}, {max.x, max.y}})},
                                        item.label))
            clicked = true;
        log_control(item.label, {{min.x, min.y}, {max.x, max.y}});
        for (std::string_view sequence : keytips::keytip_table::sequences_for(item.id)) {
            // Only sequences one letter beyond what is typed get a badge: after "H", "HB" shows
            // "B" and "HFF" is skipped. The first match ends the search, so an item has at most
            // one badge.
            if (sequence.size() != typed.size() + 1 || !sequence.starts_with(typed)) continue;
            keytip(app, ui.ctx, sequence, max.x - 10, (min.y + max.y) / 2);
            break;
        }
        if (clicked) perform(app, item.id, item.params);
    }
}

void perform(SheetApp& app, std::string_view id, const nlohmann::json& params) {
    // The prefix is seven characters long, so "dialog:formatCells" opens "formatCells". Pasting
    // takes its own path and ignores params.
    if (id.starts_with("dialog:")) {
        app.open_dialog(id.substr(7), params);
    } else if (id == "edit.paste") {
        app.paste_from_clipboard();
    } else {
        app.run_or_alert(id, params);
    }
}

}  // namespace orlith_ui::ribbon
