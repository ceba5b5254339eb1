#include "host/clipboard_keys.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace orlith::host {

namespace gui = orlith_ui::gui;

namespace {

bool clipboard_shortcut(const gui::Event& e) {
    const auto* key = std::get_if<gui::event::KeyEvent>(&e);
    return key != nullptr && key->pressed && key->modifiers.ctrl && !key->modifiers.alt &&
           (key->key == gui::Key::C || key->key == gui::Key::X || key->key == gui::Key::V);
}

}  // namespace

void add_clipboard_events(std::vector<gui::Event>& events, const std::function<std::string()>& clipboard_text) {
    if (std::none_of(events.begin(), events.end(), clipboard_shortcut)) return;
    std::vector<gui::Event> out;
    out.reserve(events.size() + 1);
    for (gui::Event& e : events) {
        const bool shortcut = clipboard_shortcut(e);
        const gui::Key key = shortcut ? std::get<gui::event::KeyEvent>(e).key : gui::Key::A;
        out.emplace_back(std::move(e));
        if (!shortcut) continue;
        // Built in place: moving a built event makes g++ 12 warn, falsely, of the screenshot's buffer.
        if (key == gui::Key::C) out.emplace_back(gui::event::Copy{});
        else if (key == gui::Key::X) out.emplace_back(gui::event::Cut{});
        else out.emplace_back(gui::event::Paste{clipboard_text()});
    }
    events = std::move(out);
}

}  // namespace orlith::host
