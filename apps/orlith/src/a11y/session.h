#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "orlith_ui/a11y/tree.h"

namespace orlith::a11y {

// An object reference as the protocol passes it: a bus name and an object path.
struct Reference {
    std::string name, path;
};

// What the bridge's thread keeps while connected to the accessibility bus.
// Only that thread touches it.
struct Session {
    sd_bus* bus = nullptr;
    std::shared_ptr<orlith_ui::a11y::Exchange> exchange;
    std::string unique_name;
    Reference desktop;             // the registry's root, the application's parent
    std::int32_t application_id = 0;  // given by the registry
    std::shared_ptr<const orlith_ui::a11y::Snapshot> announced;  // the tree the last events described
    std::shared_ptr<const orlith_ui::a11y::Snapshot> alone;      // shown before the first frame's tree

    // The newest tree; before the first frame, the application alone.
    std::shared_ptr<const orlith_ui::a11y::Snapshot> tree() const;
    Reference reference(const orlith_ui::a11y::Snapshot& tree, std::uint32_t index) const;
};

// A tree of the application node alone.
std::shared_ptr<const orlith_ui::a11y::Snapshot> application_alone(std::string name);

// A node of the newest tree, held while a call reads it.
struct Target {
    std::shared_ptr<const orlith_ui::a11y::Snapshot> tree;
    std::uint32_t index = 0;
    const orlith_ui::a11y::Node& node() const { return tree->nodes[index]; }
};
// The node an object path names, or none once the node is gone.
std::optional<Target> target(const Session& session, const char* path);

// The node's place among its parent's children; -1 for the root.
std::int32_t position_in_parent(const orlith_ui::a11y::Snapshot& tree, std::uint32_t index);

int append_reference(sd_bus_message* message, const Reference& reference);
int reply_reference(sd_bus_message* call, const Reference& reference);

// The handlers' user data is the session.
inline Session& session_of(void* userdata) { return *static_cast<Session*>(userdata); }

inline constexpr const char* OBJECTS = "/org/a11y/atspi/accessible";
inline constexpr const char* GONE = "org.freedesktop.DBus.Error.UnknownObject";

// Runs `answer` on the node the call names, or answers that the node is gone.
template <typename Answer>
int on_node(sd_bus_message* call, void* userdata, sd_bus_error* error, Answer answer) {
    const auto found = target(session_of(userdata), sd_bus_message_get_path(call));
    if (!found) return sd_bus_error_set(error, GONE, "the node is gone");
    return answer(*found);
}

// The same for a property of the node at `path`.
template <typename Answer>
int get_node(const char* path, void* userdata, sd_bus_error* error, Answer answer) {
    const auto found = target(session_of(userdata), path);
    if (!found) return sd_bus_error_set(error, GONE, "the node is gone");
    return answer(*found);
}
// The interfaces a node serves besides Accessible.
bool has_component(const orlith_ui::a11y::Node& node);
bool has_text(const orlith_ui::a11y::Node& node);

// Serves the accessible objects on the session's bus; false when sd-bus refuses.
bool serve_objects(Session& session);
bool serve_interfaces(Session& session);

// Sends the events that tell listeners how `after` differs from the announced tree.
void announce(Session& session, std::shared_ptr<const orlith_ui::a11y::Snapshot> after);

}  // namespace orlith::a11y
