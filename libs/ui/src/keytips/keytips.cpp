/*
 * Runs key-tip mode on a frame's input and carries the results back. process() gives the events to
 * step(), returns the kept ones to the frame, and withdraws consumed presses and characters from
 * the toolkit, which holds its own record of them and would otherwise act on them too.
 */
#include "orlith_ui/keytips/keytips.h"

#include <imgui.h>

#include <algorithm>

#include "orlith_core/utf8.h"

namespace orlith_ui::keytips {

namespace {

Action action_of(const keytip_table::Row& row) {
    switch (row.kind) {
    case keytip_table::Kind::Tab:
        return Action::Tab{row.target};
    case keytip_table::Kind::Dialog:
        return Action::Dialog{row.target};
    case keytip_table::Kind::CommandIfRegistered:
        return Action::CommandIfRegistered{row.target};
    case keytip_table::Kind::Focus:
        return Action::Focus{row.target};
    // Kinds without a case of their own become a plain command with the row's target.
    default:
        return Action::Command{row.target};
    }
}

// The toolkit has already queued the characters of this frame's text events.
void drop_characters(const std::vector<std::string>& texts) {
    if (texts.empty() || ImGui::GetCurrentContext() == nullptr) return;
    auto& queue = ImGui::GetIO().InputQueueCharacters;
    for (const std::string& text : texts) {
        // The loop has no step of its own and relies on decode to move `pos` forward.
        for (std::size_t pos = 0; pos < text.size();) {
            const char32_t cp = orlith_core::utf8::decode(text, pos);
            auto* found = std::find(queue.begin(), queue.end(), static_cast<ImWchar>(cp));
            // One queue entry goes for each consumed character, so a second, unconsumed copy of
            // the same character stays.
            if (found != queue.end()) queue.erase(found);
        }
    }
}

}  // namespace

void KeyTips::toggle() {
    active = !active;
    typed.clear();
    lone_alt = false;
}

// Unlike toggle(), this also empties `held`.
void KeyTips::end() {
    active = false;
    typed.clear();
    lone_alt = false;
    held.clear();
}

void KeyTips::finish(const keytip_table::Row& row, std::vector<Action>& actions) {
    end();
    actions.push_back(action_of(row));
}

std::vector<Action> KeyTips::process(gui::Context& ctx, bool enabled) {
    gui::FrameInput& input = ctx.input;
    const Facts facts{enabled, input.focused,
                      input.scroll_x != 0 || input.scroll_y != 0 || input.zoom_factor != 1.0f};
    // The events are moved out here, so input.events must be refilled from `kept` before other
    // code reads the frame.
    Stepped stepped = step(*this, std::move(input.events), facts, false);
    input.events = std::move(stepped.kept);
    for (gui::Key key : stepped.consumed_presses) gui::clear_press_in_toolkit(key);
    drop_characters(stepped.consumed_text);
    return std::move(stepped.actions);
}

}  // namespace orlith_ui::keytips
