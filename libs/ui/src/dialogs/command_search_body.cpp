/*
 * Draws the command palette each frame: a search box, the matching rows and a shortcut at the
 * right end of a row that has one. body() reads the arrow keys, lets the box edit dialog.search,
 * finds the rows for the new text, moves the highlight and then draws the list. Enter or a click
 * on a row sets flags.close, and the highlighted command then runs in the same frame.
 */
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bodies.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_ui/dialogs/command_search.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::command_search {

namespace {

// The box is drawn and given focus by this same id, so both uses must agree.
constexpr std::string_view BOX_ID = "dialog/commandSearch/search";
constexpr float ROW_WIDTH = 480;
constexpr float ROW_HEIGHT = 20;
constexpr float LIST_HEIGHT = 320;

struct Arrows {
    bool down = false, up = false;
};

// Only flags are kept, so two Down presses within one frame move the highlight by one row.
Arrows arrows_of(const gui::FrameInput& input) {
    Arrows arrows;
    for (const gui::Event& e : input.events) {
        const auto* key = std::get_if<gui::event::KeyEvent>(&e);
        if (key == nullptr || !key->pressed) continue;
        arrows.down = arrows.down || key->key == gui::Key::Down;
        arrows.up = arrows.up || key->key == gui::Key::Up;
    }
    return arrows;
}

// The row's shortcut at its right end, in the muted text colour.
void shortcut_hint(Dialog& dialog, const std::string& shortcut) {
    const ImVec2 size = ImGui::CalcTextSize(shortcut.c_str());
    // These calls read the last item submitted, so the hint must be drawn before another item
    // follows the row. Half the spare height centres the text: a row from 100 to 120 with text 14
    // high starts it at 103.
    const ImVec2 max = ImGui::GetItemRectMax(), min = ImGui::GetItemRectMin();
    const ImVec2 at{max.x - size.x - ImGui::GetStyle().FramePadding.x, min.y + (max.y - min.y - size.y) / 2};
    ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_TextDisabled), shortcut.c_str());
    dialog.items.push_back(Item{"shortcut", shortcut, {{at.x, at.y}, {at.x + size.x, at.y + size.y}}});
}

// One button a row; a click highlights the row and chooses it. A row the arrows reach scrolls into view.
void list(Dialog& dialog, Flags& flags, const std::vector<Row>& rows, bool moved) {
    // Three rows of 20 with spacing 4 and padding 8 need 3 * 24 + 16 = 88, and the list shrinks to
    // that. Twenty rows would need 496, so the height stops at LIST_HEIGHT and the list scrolls.
    const float row = std::max(ROW_HEIGHT, ImGui::GetTextLineHeight()) + ImGui::GetStyle().ItemSpacing.y;
    const float height = row * static_cast<float>(rows.size()) + ImGui::GetStyle().WindowPadding.y * 2;
    ImGui::BeginChild("commands", ImVec2(0, std::min(height, LIST_HEIGHT)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The caption recorded in dialog.items stays untranslated, so it reads the same in each
        // language, while `shown` is what the user sees.
        const std::string caption = rows[i].label + "    " + rows[i].path;
        const i18n::Language language = i18n::current();
        const std::string shown =
            std::string(language.tr(rows[i].label)) + "    " + shown_path(rows[i].path, language) + "##row";
        const bool on = dialog.selected == i;
        // The index keeps rows with equal text apart, as ImGui would otherwise give them the same
        // id.
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = ImGui::Selectable(shown.c_str(), on, 0, ImVec2(ROW_WIDTH, ROW_HEIGHT));
        ImGui::PopID();
        note_item(dialog.items, "button", caption, on);
        if (!rows[i].shortcut.empty()) shortcut_hint(dialog, rows[i].shortcut);
        // Scrolling just on an arrow press leaves the mouse wheel free; doing it each frame would
        // pull the list back to the highlighted row.
        if (on && moved) ImGui::SetScrollHereY();
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", rows[i].id.c_str());
        if (clicked) {
            // body() runs whatever row is selected once the list is drawn, so a click must move
            // the selection before it closes.
            dialog.selected = static_cast<std::uint32_t>(i);
            flags.close = true;
        }
    }
    ImGui::EndChild();
}

}  // namespace

void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    // Read first: the focused box takes the arrows out of the events, and leaves the others.
    const Arrows arrows = arrows_of(ui.ctx.input);
    // Focus is asked for again whenever it is lost, so typing keeps going to the search box.
    if (!ui.ctx.has_focus(BOX_ID)) ui.ctx.request_focus(BOX_ID);
    const BoxLook look{
        .width = ROW_WIDTH, .masked = false, .rows = 0, .hint = "Type a command, e.g. freeze, chart, bold\u2026"};
    (void)framed_box(ui, BOX_ID, dialog.search, look, dialog.items, "text", "Search");

    const std::vector<Row> rows = results(app.session.commands(), dialog.search, i18n::current());
    // Uses the row count for the text as edited in this frame, so a Down press can't pass the end
    // of a list that has just become shorter.
    dialog.selected = keys(dialog.selected, rows.size(), arrows.down, arrows.up);
    list(dialog, flags, rows, arrows.down || arrows.up);
    fit_height();
    if (enter) flags.close = true;
    // With no match, or an index left over from a longer list, nothing runs even though
    // flags.close is set.
    if (flags.close && dialog.selected < rows.size()) {
        // A dialog the command opens shows once the palette has closed.
        app.dialog.reset();
        app.run_or_alert(rows[dialog.selected].id, nlohmann::json::object());
    }
}

}  // namespace orlith_ui::dialogs::command_search
