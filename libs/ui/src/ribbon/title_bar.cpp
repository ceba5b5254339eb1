/*
 * Draws the window's title bar: quick commands on the left, search, sharing and theme on the
 * right, the document's title in the middle. title_bar opens a child window and title_bar_row
 * fills it, submitting the controls first and the drag area last. Controls sit at absolute
 * positions, with a running x passed from one to the next. Shapes are gathered in a painter and
 * put into the window's draw list at the end. Each menu is submitted right after the button that
 * opens it, and clicks act at once, so later controls already see their effect.
 */
#include <imgui.h>

#include <algorithm>
#include <string>

#include "i18n/widget_text.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/tooltip_box.h"
#include "ribbon/drop_down.h"
#include "ribbon/window_list.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;
using nlohmann::json;

constexpr float SYSTEM_BUTTONS_ROOM = 70, SWITCH_GAP = 6, RIGHT_MARGIN = 8;
// The AutoSave label's last letter from the switch's outline: at 6 points
// they read as touching.
constexpr float LABEL_GAP = 10;
constexpr float ICON_WIDTH = 26, RIGHT_ICON_WIDTH = 28, BUTTON_HEIGHT = 24;
constexpr gui::Vec2 SWITCH_SIZE{30, 16};
// Caps the menu's length, not the undo stack: older steps come within reach once newer ones are
// undone.
constexpr std::size_t HISTORY_LIMIT = 20;
const gui::FontId LABEL_FONT{"ui", 12};
const gui::FontId TITLE_FONT{"ui-bold", 13};

// Each of these ids is used twice, to toggle the popup and to draw it, and the two uses must
// agree.
constexpr char UNDO_MENU[] = "orlith.undo_history";
constexpr char MORE_MENU[] = "orlith.more_commands";
constexpr char SHARE_MENU[] = "orlith.share";
constexpr char THEME_MENU[] = "orlith.theme";

// Print is missing from this list because it goes through submit_print and not through a command
// id; more_commands adds it by hand.
const MenuItem MORE_COMMANDS[] = {
    {"New Workbook", "file.new"},
    {"Open…", "file.open"},
    {"Save As…", "file.saveAs"},
    {"Sort A to Z", "data.sortAscending"},
    {"Calculate Now", "formulas.calculateNow"},
};

// The last three entries open one dialog and differ only in the format they pass.
const MenuItem SHARE_ENTRIES[] = {
    {"Export as PDF…", "file.exportPdf"},
    {"Save a Copy as Excel Workbook (.xlsx)…", "dialog:saveCopy", {{"format", "xlsx"}}},
    {"Export as CSV…", "dialog:saveCopy", {{"format", "csv"}}},
    {"Export as Web Page (.html)…", "dialog:saveCopy", {{"format", "html"}}},
};

const struct {
    // The mode is compared with the current setting and sent to "view.theme"; the label is only
    // for display and the log.
    std::string_view label, mode;
} THEMES[] = {{"System", "system"}, {"Light", "light"}, {"Dark", "dark"}};

float middle(gui::Rect r) { return (r.min.y + r.max.y) / 2; }

// An icon button of the row at `x`, centred on the bar, logged by its tooltip.
widgets::Response icon_at(gui::Surface ui, float x, float centre_y, Icon icon, gui::Rgba color,
                          std::string_view tooltip, gui::Vec2 size, bool enabled = true) {
    // Placed by screen coordinates, so the button does not depend on where the previous item left
    // ImGui's cursor.
    ImGui::SetCursorScreenPos(ImVec2(x, centre_y - size.y / 2));
    const widgets::Response r = widgets::icon_button(ui, icon, color, tooltip, size);
    log_control(tooltip, r.rect, enabled);
    // Disabling changes what is logged and reported, not the button's input: it can still return a
    // click, so callers must test the condition again.
    if (!enabled) a11y::restate(ui.ctx, a11y::Role::PushButton, a11y::Disabled);
    return r;
}

void plain_entries(SheetApp& app, std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
        // Both ends of the label are passed, since a string_view need not end in a null character.
        ImGui::PushID(item.label.data(), item.label.data() + item.label.size());
        const bool clicked = entry(item.label);
        ImGui::PopID();
        // The id is popped before the command runs, so whatever the command draws or opens does
        // not fall under this entry's id.
        if (clicked) perform(app, item.id, item.params);
    }
}

void undo_history(SheetApp& app) {
    const orlith_engine::DocState* doc = app.session.active_doc();
    if (doc == nullptr || doc->undo.empty()) {
        i18n::text_line("Can't Undo");
        log_control("Can't Undo", {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                                   {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}});
        return;
    }
    // The labels are copied: a click changes the stack they live in.
    std::vector<std::string> labels;
    // With 30 steps on the stack only the newest 20 are listed.
    const std::size_t count = std::min(doc->undo.size(), HISTORY_LIMIT);
    // Counts from the back, where the newest step is: a stack of A, B, C is listed as C, B, A.
    for (std::size_t k = 1; k <= count; ++k) labels.push_back(doc->undo[doc->undo.size() - k].label);
    for (std::size_t k = 1; k <= labels.size(); ++k) {
        // The position serves as id because two steps may carry the same label.
        ImGui::PushID(static_cast<int>(k));
        const bool clicked = entry(labels[k - 1]);
        ImGui::PopID();
        // The row number is also the number of steps, so a click on the third entry undoes the
        // newest three.
        if (clicked) app.run_or_alert("edit.undo", {{"steps", static_cast<int>(k)}});
    }
}

// The frequent commands, then the open documents to switch between.
void more_commands(SheetApp& app) {
    plain_entries(app, MORE_COMMANDS);
    if (entry("Print…"))
        if (auto printed = app.submit_print(json::object()); !printed) app.alert(printed.error());
    ImGui::Separator();
    window_list(app);
}

void autosave_switch(SheetApp& app, gui::Surface ui, float x, float centre_y) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    ImGui::SetCursorScreenPos(ImVec2(x, centre_y - SWITCH_SIZE.y / 2));
    const bool clicked = ImGui::InvisibleButton("autosave", ImVec2(SWITCH_SIZE.x, SWITCH_SIZE.y));
    const gui::Rect track{{x, centre_y - SWITCH_SIZE.y / 2}, {x + SWITCH_SIZE.x, centre_y + SWITCH_SIZE.y / 2}};
    log_control("AutoSave switch", track);
    if (ImGui::IsItemHovered()) {
        widgets::tooltip_box(i18n::current().tr("AutoSave: save after every change (workbooks saved to a file)"));
    }
    // Flipped before the switch is painted, so the new state shows in the same frame as the click.
    if (clicked) app.grid.autosave = !app.grid.autosave;
    const bool on = app.grid.autosave;
    // Off leaves the track unfilled, with just a muted outline; on fills and outlines it in the
    // accent colour.
    ui.painter.rect(track, on ? std::optional(tokens.accent) : std::nullopt, on ? tokens.accent : tokens.text_muted, 1,
                    {8, 8, 8, 8});
    // The knob's centre stays 8 from the nearer end. For a track from 100 to 130 it is at 122 when
    // on and 108 when off, and its radius of 5 leaves a margin of 3.
    const float knob_x = on ? track.max.x - 8 : track.min.x + 8;
    ui.painter.circle({knob_x, centre_y}, 5, on ? gui::Rgba::opaque(0xFFFFFF) : tokens.text_muted);
}

// AutoSave, the start page, Save, Undo with its history, Redo and More commands.
void quick_access(SheetApp& app, gui::Surface ui, gui::Rect bar) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const float centre_y = middle(bar);
    float x = bar.min.x + SYSTEM_BUTTONS_ROOM;
    const std::string_view label = i18n::current().tr("AutoSave");
    // Measured in the font it is drawn with, so the switch follows the translated label however
    // long that is.
    const float label_width = gui::TextLayout(LABEL_FONT).size(label, 0).x;
    ui.painter.text({.pos = {x, centre_y},
                     .text = ui.painter.copy_text(label),
                     .font = LABEL_FONT,
                     .color = tokens.text_muted,
                     .anchor = {0, 0.5f}});
    x += label_width + LABEL_GAP;
    autosave_switch(app, ui, x, centre_y);
    x += SWITCH_SIZE.x + SWITCH_GAP;

    const gui::Vec2 size{ICON_WIDTH, BUTTON_HEIGHT};
    if (icon_at(ui, x, centre_y, Icon::Home, tokens.text_muted, "Home", size).clicked)
        app.open_dialog("start", json::object());
    x += ICON_WIDTH;
    // A refused cell entry stays open and nothing is saved.
    if (icon_at(ui, x, centre_y, Icon::Save, tokens.text_muted, "Save (⌘S)", size).clicked && app.commit_edit())
        app.run_or_alert("file.save", json::object());
    x += ICON_WIDTH;

    const orlith_engine::DocState* doc = app.session.active_doc();
    // Both flags are plain values taken before the buttons below, which therefore do not read the
    // document again after a command has run.
    const bool can_undo = doc != nullptr && !doc->undo.empty();
    const bool can_redo = doc != nullptr && !doc->redo.empty();
    // The condition is tested once more after the click, because a greyed button still reports
    // one.
    if (icon_at(ui, x, centre_y, Icon::Undo, can_undo ? tokens.text_muted : tokens.text_faint, "Undo (⌘Z)", size,
                can_undo)
            .clicked &&
        can_undo)
        app.run_or_alert("edit.undo", json::object());
    x += ICON_WIDTH;
    constexpr float LIST_WIDTH = 14;
    // The arrow stays enabled with nothing to undo; the menu then says so in place of a list.
    toggle_on_arrow(UNDO_MENU,
                    icon_at(ui, x, centre_y, Icon::ChevronDown, tokens.text_muted, "Undo list", {LIST_WIDTH, BUTTON_HEIGHT}));
    in_popup(UNDO_MENU, ui.ctx, [&](gui::Surface) { undo_history(app); });
    x += LIST_WIDTH;
    if (icon_at(ui, x, centre_y, Icon::Redo, can_redo ? tokens.text_muted : tokens.text_faint, "Redo (⌘Y)", size,
                can_redo)
            .clicked &&
        can_redo)
        app.run_or_alert("edit.redo", json::object());
    x += ICON_WIDTH;
    toggle_on_arrow(MORE_MENU, icon_at(ui, x, centre_y, Icon::More, tokens.text_muted, "More commands", size));
    in_popup(MORE_MENU, ui.ctx, [&](gui::Surface) { more_commands(app); });
}

// Search, Share, Comments and Dark Mode, laid out from the right edge.
void right_group(SheetApp& app, gui::Surface ui, gui::Rect bar) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const float centre_y = middle(bar);
    const gui::Vec2 size{RIGHT_ICON_WIDTH, BUTTON_HEIGHT};
    // Here x is a left edge and moves leftwards. With the bar ending at 1000, Search starts at
    // 964.
    float x = bar.max.x - RIGHT_MARGIN - RIGHT_ICON_WIDTH;
    if (icon_at(ui, x, centre_y, Icon::Search, tokens.text_muted, "Search commands (⌘⇧Space)", size).clicked)
        app.open_dialog("commandSearch", json::object());

    // The width is subtracted before drawing, since the button extends to the right from x. It is
    // asked for from the widget because it depends on the label.
    x -= widgets::small_button_width("Share", false);
    ImGui::SetCursorScreenPos(ImVec2(x, centre_y - 23.0f / 2));
    const widgets::Response share = widgets::small_button(ui, Icon::Share, "Share", "Share", false);
    log_control("Share", share.rect);
    toggle_on_arrow(SHARE_MENU, share);
    in_popup(SHARE_MENU, ui.ctx, [&](gui::Surface) { plain_entries(app, SHARE_ENTRIES); });

    x -= RIGHT_ICON_WIDTH;
    if (icon_at(ui, x, centre_y, Icon::Comment, tokens.text_muted, "Comments", size).clicked)
        app.open_dialog("comments", json::object());

    x -= RIGHT_ICON_WIDTH;
    const widgets::Response dark =
        icon_at(ui, x, centre_y, Icon::DarkMode, tokens.text_muted, "Dark Mode", {RIGHT_ICON_WIDTH, 26});
    // Reports the button as a toggle whose checked state is the theme now in use, read from the
    // context and not from the click.
    a11y::restate(ui.ctx, a11y::Role::ToggleButton,
                  a11y::Checkable | (ui.ctx.active_theme() == gui::Theme::Dark ? a11y::Checked : 0u));
    if (dark.clicked) app.run_or_alert("view.darkMode", json::object());
    log_menu_opener(THEME_MENU, dark.rect, true);
    // A primary click switches dark mode directly; a secondary click opens the menu with the three
    // choices.
    if (dark.secondary_clicked) widgets::open_popup_menu(THEME_MENU, dark.rect);
    in_popup(THEME_MENU, ui.ctx, [&](gui::Surface menu) { theme_choices(app, menu); });
}

// The display title, with " •" while the document has unsaved changes.
std::string document_title(const orlith_engine::DocState* doc) {
    if (doc == nullptr) return {};
    std::string title = doc->display_title();
    // Compares identity, not content: a workbook with equal cells but held in another object still
    // gets the mark.
    if (!doc->wb.ptr_eq(doc->saved)) title += " \u2022";
    return title;
}

// The bar's own area, submitted after its controls so that they take the pointer first.
void drag_area(gui::Context& ctx, gui::Rect bar) {
    ImGui::SetCursorScreenPos(ImVec2(bar.min.x, bar.min.y));
    ImGui::InvisibleButton("drag_title", ImVec2(bar.max.x - bar.min.x, bar.max.y - bar.min.y));
    // Sent every frame of the drag; the host follows the pointer from the first.
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left))
        ctx.send_viewport_cmd(gui::viewport::StartDrag{});
    // Hovering counts only where no control has taken the pointer, so a double click on a button
    // does not maximise the window.
    if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
        ctx.send_viewport_cmd(gui::viewport::ToggleMaximized{});
}

}  // namespace

void title_bar_row(SheetApp& app, gui::Surface ui, gui::Rect bar) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    // The background has to be the first shape, or it would cover the label, the icons and the
    // title.
    ui.painter.rect(bar, tokens.bg);
    // A named local, so that the panel node lasts to the end of the function and spans the
    // controls drawn below.
    const a11y::Container node(ui.ctx, {.role = a11y::Role::Panel, .name = "Title Bar", .bounds = a11y::bounds(ui.ctx, bar)},
                               "title bar");
    quick_access(app, ui, bar);
    right_group(app, ui, bar);

    // Built after both groups have handled their clicks, so a save or an undo in this frame
    // already shows in the title.
    const std::string title = document_title(app.session.active_doc());
    const gui::Vec2 centre{(bar.min.x + bar.max.x) / 2, middle(bar)};
    ui.painter.text({.pos = centre,
                     .text = title,
                     .font = TITLE_FONT,
                     .color = tokens.text,
                     .align = gui::TextAlign::Center,
                     .anchor = {0.5f, 0.5f}});
    // Without a document the title is empty and nothing is logged. Otherwise the box is centred
    // like the text: a title 120 wide around 500 spans 440 to 560.
    if (!title.empty()) {
        const gui::Vec2 extent = gui::TextLayout(TITLE_FONT).size(title, 0);
        const float half_x = extent.x / 2, half_y = extent.y / 2;
        log_control(title, {{centre.x - half_x, centre.y - half_y}, {centre.x + half_x, centre.y + half_y}});
    }
    drag_area(ui.ctx, bar);
}

void title_bar(SheetApp& app, gui::Context& ctx) {
    // The child window takes its padding when it begins, so the style must be pushed before
    // BeginChild. Zero padding leaves the whole bar usable.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // A width of 0 tells ImGui to use all the width that remains.
    ImGui::BeginChild("title_bar", ImVec2(0, TITLE_BAR_HEIGHT), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground);
    // Position and size are read back after the window has begun, as only then is the real width
    // known.
    const ImVec2 at = ImGui::GetWindowPos(), extent = ImGui::GetWindowSize();
    const gui::Rect bar{{at.x, at.y}, {at.x + extent.x, at.y + extent.y}};
    gui::Painter painter(bar);
    title_bar_row(app, {ctx, painter}, bar);
    // The bar's shapes go under the popups and tooltips, which are windows of their own.
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    // EndChild is due whatever BeginChild returned, and must follow the emit above, which writes
    // to the current window's draw list.
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

void theme_choices(SheetApp& app, gui::Surface) {
    // Following the system takes precedence: with system_theme set, the dark flag is not
    // consulted.
    const std::string_view current = app.state.system_theme ? "system" : app.state.dark ? "dark" : "light";
    for (const auto& theme : THEMES) {
        const std::string label(i18n::current().tr(theme.label));
        const bool clicked = ImGui::RadioButton(label.c_str(), theme.mode == current);
        // Logged under the untranslated label, so the name stays the same in every interface
        // language.
        log_control(theme.label, {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                                  {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}},
                    theme.mode == current);
        if (!clicked) continue;
        // Choosing the mode already in use runs the command as well; the menu closes either way.
        app.run_or_alert("view.theme", {{"mode", theme.mode}});
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace orlith_ui::ribbon
