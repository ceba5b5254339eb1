/*
 * Draws the task pane, one pane at a time, in a resizable strip on the right. In each frame `show`
 * picks the pane, takes the strip, and draws the title row and then the content in a nested child
 * window. The list app.pane_items is shared: it is cleared at the start, filled by the header and
 * the content, and reported before the window ends. A click on Close is kept and acted on after
 * the child window is ended, so the pane is still drawn whole in that frame.
 */
#include <imgui.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "dialogs/item_record.h"
#include "i18n/widget_text.h"
#include "dialogs/item_nodes.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/panel.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/panes/panes.h"
#include "orlith_ui/panes/rows.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "pane_parts.h"

namespace orlith_ui::panes {

namespace {

constexpr float DEFAULT_WIDTH = 300, MIN_WIDTH = 96, MARGIN = 10, CLOSE = 22;

// The command needs a document; with none open the flag is put down directly, else the
// pane could not close and a keyed pane would raise the refusal every frame.
void comments_off(SheetApp& app) {
    if (app.session.active_doc() == nullptr)
        app.session.show_comments = false;
    else
        app.run_or_alert("review.showComments", {{"on", false}});
}

void close(SheetApp& app, std::string_view pane) {
    // Comments have a flag of their own, so clearing open_pane alone would let choose_pane bring
    // them back in the next frame.
    if (pane == "comments") comments_off(app);
    app.open_pane.reset();
}

// The title and the close button; true when the button was clicked.
bool header(SheetApp& app, gui::Context& ctx, gui::Painter& painter, std::string_view pane) {
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float right = at.x + ImGui::GetContentRegionAvail().x;
    {
        gui::FontScope bold({"ui-bold", 15});
        // Centers the title on the height of the button: a text line of 16 gives (22 - 16) / 2 = 3
        // down. The line height has to be read while the bold font is active.
        ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + (CLOSE - ImGui::GetTextLineHeight()) / 2));
        i18n::text_line(pane_title(pane));
    }
    ImGui::SetCursorScreenPos(ImVec2(right - CLOSE, at.y));
    const bool clicked =
        widgets::icon_button({ctx, painter}, icons::Icon::Close, tokens.text_muted, "Close", {CLOSE, CLOSE}).clicked;
    app.pane_items.push_back({"button", "Close", {{right - CLOSE, at.y}, {right, at.y + CLOSE}}, false, true});
    // Both parts were placed by absolute position, so the cursor is moved below the row by hand.
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + CLOSE + ImGui::GetStyle().ItemSpacing.y));
    return clicked;
}

void content(SheetApp& app, gui::Context& ctx, std::string_view pane) {
    const ImVec2 room = ImGui::GetContentRegionAvail();
    // ImGui takes a child height of zero or less as relative to the space left, hence the floor of
    // 1.
    ImGui::BeginChild("task_pane_content", ImVec2(room.x, std::max(room.y, 1.0f)), false,
                      ImGuiWindowFlags_NoBackground);
    const ImVec2 min = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    gui::Painter painter({{min.x, min.y}, {min.x + size.x, min.y + size.y}});
    const PaneDraw draw{app, {ctx, painter}, app.pane_items};
    if (pane == "comments") comments_pane(draw);
    else if (pane == "selection") selection_pane(draw);
    else if (pane == "watch") watch_pane(draw);
    else if (pane == "formatChart") format_chart(app, draw);
    // The shapes go to the draw list of the current window, so this has to come before EndChild.
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndChild();
}

}  // namespace

void show(SheetApp& app, gui::Context& ctx, gui::Rect& remaining) {
    app.pane_name.clear();
    app.pane_items.clear();
    app.pane_rect = {};
    const PaneChoice choice = choose_pane(app.open_pane, app.session.show_comments);
    // Another pane was opened over the comments: their flag goes down too, so they do not return
    // when that pane closes.
    if (choice.comments_off) comments_off(app);
    if (!choice.pane) return;
    const std::string pane = *choice.pane;
    // The upper limit is half the remaining width, but not below the default: a width of 1000
    // gives 500, and 400 gives 300 instead of 200.
    const gui::Rect strip = gui::panel::take(ctx, remaining,
                                             {.id = "task_pane", .side = gui::panel::Side::Right,
                                              .size = DEFAULT_WIDTH, .min = MIN_WIDTH,
                                              .max = std::max(remaining.width() / 2, DEFAULT_WIDTH),
                                              .resizable = true});
    app.pane_name = pane;
    app.pane_rect = strip;
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    ImGui::SetCursorScreenPos(ImVec2(strip.min.x, strip.min.y));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, gui::to_imgui(tokens.surface));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(MARGIN, MARGIN));
    ImGui::BeginChild("task_pane", ImVec2(std::max(strip.width(), 1.0f), std::max(strip.height(), 1.0f)), false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar);
    // BeginChild has already read the padding and the background, so popping here keeps them away
    // from child windows opened inside.
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    gui::Painter painter(strip);
    const a11y::Container node(
        ctx,
        {.role = a11y::Role::Panel, .name = std::string(i18n::shown(pane_title(pane))), .bounds = a11y::bounds(ctx, strip)},
        "task pane");
    const bool closing = header(app, ctx, painter, pane);
    ImGui::Separator();
    content(app, ctx, pane);
    // The panes' own widgets are the toolkit's; what they drew is reported from their notes.
    dialogs::report_items(ctx, app.pane_items, {});
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndChild();
    if (closing) close(app, pane);
}

}  // namespace orlith_ui::panes
