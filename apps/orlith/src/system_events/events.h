#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orlith_ui/sheet_app.h"

namespace orlith::system_events {

// The system asks to open documents, paths in its order and bytes as it gave them.
struct OpenDocuments {
    std::vector<std::string> paths;
    std::vector<std::string> refused;  // URIs that name no local file, as given
};
// The system asks the application to quit.
struct Quit {};
// Another launch asks the running window to come to the front.
struct Activate {};

using Event = std::variant<OpenDocuments, Quit, Activate>;

// The system's requests waiting for the next frame. Any thread adds; the
// interface thread takes them in its frame.
class Events {
public:
    // Queues `event` and wakes the window once it is connected.
    void push(Event event);
    // Everything queued so far, leaving the queue empty.
    std::vector<Event> take();
    // From now on a queued event asks this context for a frame; an earlier wake is dropped.
    void connect(const orlith_ui::gui::Context& ctx);

private:
    std::mutex mutex_;
    std::vector<Event> queue_;
    std::optional<orlith_ui::gui::RepaintHandle> wake_;
};

// Acts on the events queued before this frame: documents join the window's files
// from outside, empty paths skipped; a quit closes the window through its close guard;
// an activation raises the window.
void poll(Events& events, orlith_ui::SheetApp& app, orlith_ui::gui::Context& ctx);

}  // namespace orlith::system_events
