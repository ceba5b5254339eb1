/*
 * Draws the active sheet's comment threads as a column of cards, each with a heading, the comment,
 * its replies, a draft field and buttons. A card draws its content first and its background
 * afterwards, since the height is known only then. User actions become commands that name the cell
 * by the thread's label. The same label keys the reply draft, which is kept in the context's
 * memory from one frame to the next.
 */
#include <imgui.h>

#include <nlohmann/json.hpp>
#include <string>

#include "dialogs/item_record.h"
#include "i18n/widget_text.h"
#include "dialogs/text_box.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/panes/rows.h"
#include "pane_parts.h"

namespace orlith_ui::panes {

namespace {

constexpr float PAD = 8, ROUNDING = 6, GAP = 6;
constexpr gui::Rgba OUTLINE = gui::Rgba::opaque(0xD7D7D7), OPEN_FILL = gui::Rgba::opaque(0xFFFFFF),
                    RESOLVED_FILL = gui::Rgba::opaque(0xF0F0F0), AUTHOR = gui::Rgba::opaque(0x5A5A5A),
                    REPLY = gui::Rgba::opaque(0x3C3C3C), RESOLVED = gui::Rgba::opaque(0x107C41),
                    TEXT = gui::Rgba::opaque(0x242424);

void colored(gui::Rgba color, const std::string& text) {
    // The unformatted call below prints the text as it is, so a percent sign in an author's name
    // does no harm.
    ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(color));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
}

void heading(PaneDraw draw, const Thread& thread) {
    {
        gui::FontScope bold({"ui-bold", 13});
        colored(RESOLVED, thread.label);
    }
    // The hover and click queries ask about the last item drawn, so they must come before the
    // author is added.
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const bool go = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    dialogs::note_item(draw.items, "link", thread.label);
    ImGui::SameLine();
    colored(AUTHOR, thread.comment.author);
    if (thread.comment.resolved) {
        ImGui::SameLine();
        gui::FontScope small({"ui", 11});
        colored(RESOLVED, std::string(i18n::shown("Resolved")));
        dialogs::note_item(draw.items, "text", "Resolved");
    }
    if (!go) return;
    (void)draw.app.run_command("selection.set", {{"cell", thread.label}});
    draw.app.grid.reveal_active = true;
}

// The draft field and its buttons; commands run after the card is drawn, so the thread stays whole.
void reply_row(PaneDraw draw, const Thread& thread, float width) {
    gui::Context& ctx = draw.ui.ctx;
    // A reference into the context's memory, so what the user types stays there for the next
    // frame.
    std::string& draft = ctx.memory.kept<std::string>("reply" + thread.label);
    const char* toggle = thread.comment.resolved ? "Reopen" : "Resolve";
    const ImGuiStyle& style = ImGui::GetStyle();
    // Measures the text in the interface language, as the caption's width changes with the
    // translation.
    const auto button_width = [&](const char* caption) {
        return ImGui::CalcTextSize(std::string(i18n::shown(caption)).c_str()).x + 2 * style.FramePadding.x;
    };
    float buttons = 0;
    // Each button brings one spacing with it, which leaves room for the gap before it.
    for (const char* caption : {"Send", toggle, "Delete"}) buttons += button_width(caption) + style.ItemSpacing.x;
    const float right = ImGui::GetCursorScreenPos().x + width;
    // A button stays on the line while it fits, else it starts the next.
    const auto place = [&](const char* caption) {
        // Looks at the item drawn last, so it must be called right before the button it places.
        // With a right edge of 300, a last item ending at 220, a spacing of 8 and a button 60
        // wide, the sum is 288 and the button stays on the line.
        if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + button_width(caption) <= right) ImGui::SameLine();
    };
    const std::string field_id = "task_pane/reply/" + thread.label;
    widgets::TextFieldOptions options;
    options.font = {"ui", 13};
    // The buttons go under the field when they would leave it too narrow to type in.
    constexpr float LEAST_FIELD = 90;
    // With a width of 300, buttons taking 190 leave 102 and the field sits beside them. Buttons
    // taking 210 leave 82, so the field gets the full width and the buttons go below.
    const bool beside = width - buttons - 8 >= LEAST_FIELD;
    options.width = beside ? width - buttons - 8 : width;
    // A reply may run to several lines: Ctrl+Enter sends it, as the Send button does.
    options.ctrl_enter_ends = true;
    options.hint = i18n::shown("Reply\u2026");
    const widgets::TextFieldResponse field = dialogs::framed_text_field(draw.ui, field_id, draft, options);
    draw.items.push_back({"field", "Reply\u2026", field.rect, false, true});
    if (beside) ImGui::SameLine();
    // The button stands first in the condition so that it is always drawn. The other way round,
    // Ctrl+Enter would short-circuit past it and it would be missing for that frame.
    const bool send = small_button(draw, "Send") || field.ended == gui::Key::Enter;
    place(toggle);
    const bool flip = small_button(draw, toggle);
    place("Delete");
    const bool remove = small_button(draw, "Delete");
    if (send && !draft.empty()) {
        const std::string text = std::move(draft);
        // A moved-from string has no guaranteed content, so it is emptied explicitly.
        draft.clear();
        draw.app.run_or_alert("review.replyComment", {{"cell", thread.label}, {"text", text}});
    }
    if (flip)
        draw.app.run_or_alert("review.resolveComment",
                              {{"cell", thread.label}, {"resolved", !thread.comment.resolved}});
    if (remove) draw.app.run_or_alert("review.deleteComment", {{"cell", thread.label}});
}

void card(PaneDraw draw, const Thread& thread) {
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 top = ImGui::GetCursorScreenPos();
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // Content goes to channel 1 now and the background to channel 0 later. The merge puts channel
    // 0 underneath, whatever the drawing order.
    list.ChannelsSplit(2);
    list.ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(top.x + PAD, top.y + PAD));
    // The wrap position is measured in window coordinates, hence GetCursorPosX and not the screen
    // position used above.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width - 2 * PAD);
    // The group turns the whole content into one item, whose rectangle then gives the bottom of
    // the card.
    ImGui::BeginGroup();
    // The cards repeat the same button captions, and ImGui would take them for one widget without
    // an ID for each thread.
    ImGui::PushID(thread.label.c_str());
    heading(draw, thread);
    ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(TEXT));
    // Passed as an argument and not as the format, because a comment may contain percent signs.
    ImGui::TextWrapped("%s", thread.comment.text.c_str());
    ImGui::PopStyleColor();
    ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(REPLY));
    for (const auto& [author, text] : thread.comment.replies)
        ImGui::TextWrapped("\u21B3 %s: %s", author.c_str(), text.c_str());
    ImGui::PopStyleColor();
    reply_row(draw, thread, width - 2 * PAD);
    ImGui::PopID();
    ImGui::EndGroup();
    ImGui::PopTextWrapPos();
    const float bottom = ImGui::GetItemRectMax().y + PAD;
    list.ChannelsSetCurrent(0);
    const ImVec2 corner(top.x + width, bottom);
    list.AddRectFilled(top, corner, ImGui::GetColorU32(gui::to_imgui(thread.comment.resolved ? RESOLVED_FILL : OPEN_FILL)),
                       ROUNDING);
    list.AddRect(top, corner, ImGui::GetColorU32(gui::to_imgui(OUTLINE)), ROUNDING, 0, 1);
    list.ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom));
    // Reserves the gap as an item, so the window's content size takes in the card. Moving the
    // cursor alone would not do that reliably.
    ImGui::Dummy(ImVec2(width, GAP));
}

}  // namespace

void comments_pane(PaneDraw draw) {
    const auto* doc = draw.app.session.active_doc();
    // Without an open document or an active sheet the pane stays empty, with no message.
    const auto* sheet = doc != nullptr ? doc->wb->sheet(doc->wb->active_sheet) : nullptr;
    if (sheet == nullptr) return;
    // A copy: a button's command may replace the sheet while the cards are drawn.
    const std::vector<Thread> threads = comment_threads(*sheet);
    if (threads.empty()) {
        empty_text(draw, "No comments on this sheet yet. Select a cell and choose New Comment.");
        return;
    }
    for (const Thread& thread : threads) card(draw, thread);
}

}  // namespace orlith_ui::panes
