#include <string>

#include "a11y/atspi_names.h"
#include "a11y/session.h"
#include "orlith_core/utf8.h"

// The events that tell screen readers what changed between two frames' trees.
namespace orlith::a11y {

using orlith_ui::a11y::Change;
using orlith_ui::a11y::Snapshot;

namespace {

constexpr const char* OBJECT_EVENTS = "org.a11y.atspi.Event.Object";

// One event: a detail, two numbers and one value of any type, as the protocol's events carry them.
template <typename... Value>
void emit(const Session& session, const std::string& path, const char* interface, const char* member,
          const char* detail, std::int32_t one, std::int32_t two, const char* type, Value... value) {
    sd_bus_message* signal = nullptr;
    int r = sd_bus_message_new_signal(session.bus, &signal, path.c_str(), interface, member);
    if (r >= 0) r = sd_bus_message_append(signal, "sii", detail, one, two);
    if (r >= 0) r = sd_bus_message_open_container(signal, 'v', type);
    if (r >= 0) r = sd_bus_message_append(signal, type, value...);
    if (r >= 0) r = sd_bus_message_close_container(signal);
    if (r >= 0) r = sd_bus_message_append(signal, "a{sv}", 0);
    if (r >= 0) sd_bus_send(session.bus, signal, nullptr);
    sd_bus_message_unref(signal);
}

void children_changed(const Session& session, const Snapshot& tree, std::uint32_t index, const char* how) {
    const auto parent = tree.nodes[index].parent;
    if (parent < 0) return;
    const Reference child = session.reference(tree, index);
    emit(session, object_path(tree, std::uint32_t(parent)), OBJECT_EVENTS, "ChildrenChanged", how,
         position_in_parent(tree, index), 0, "(so)", child.name.c_str(), child.path.c_str());
}

// Focus is announced from the trees' focus, so the bit is left out here.
void states_changed(const Session& session, const Snapshot& tree, std::uint32_t index, std::uint32_t before) {
    const auto after = tree.nodes[index].states;
    const std::string path = object_path(tree, index);
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (((before ^ after) & bit) == 0 || bit == orlith_ui::a11y::Focused) continue;
        const bool on = (after & bit) != 0;
        if (bit == orlith_ui::a11y::Disabled) {
            emit(session, path, OBJECT_EVENTS, "StateChanged", "enabled", !on, 0, "i", 0);
            emit(session, path, OBJECT_EVENTS, "StateChanged", "sensitive", !on, 0, "i", 0);
            continue;
        }
        const auto name = std::string(state_name(orlith_ui::a11y::State(bit)));
        if (!name.empty()) emit(session, path, OBJECT_EVENTS, "StateChanged", name.c_str(), on, 0, "i", 0);
        // Screen readers follow the active window through the window events, not the state.
        if (bit == orlith_ui::a11y::Active) {
            emit(session, path, "org.a11y.atspi.Event.Window", on ? "Activate" : "Deactivate", "", 0, 0, "i", 0);
        }
    }
}

void text_changed(const Session& session, const Snapshot& before, const Snapshot& after, std::uint32_t index) {
    const auto& node = after.nodes[index];
    const std::string path = object_path(after, index);
    if (const auto old = before.find(node.id); old && !old->text.empty()) {
        emit(session, path, OBJECT_EVENTS, "TextChanged", "delete", 0,
             std::int32_t(orlith_core::utf8::count_chars(old->text)), "s", old->text.c_str());
    }
    emit(session, path, OBJECT_EVENTS, "TextChanged", "insert", 0,
         std::int32_t(orlith_core::utf8::count_chars(node.text)), "s", node.text.c_str());
}

void focus_moved(const Session& session, const Snapshot& before, const Snapshot& after) {
    if (before.focus == after.focus) return;
    if (before.focus) {
        if (const auto left = after.index.find(*before.focus); left != after.index.end()) {
            emit(session, object_path(after, left->second), OBJECT_EVENTS, "StateChanged", "focused", 0, 0, "i", 0);
        }
    }
    if (!after.focus) return;
    const auto gained = after.index.find(*after.focus);
    if (gained == after.index.end()) return;
    const std::string path = object_path(after, gained->second);
    emit(session, path, OBJECT_EVENTS, "StateChanged", "focused", 1, 0, "i", 0);
    emit(session, path, "org.a11y.atspi.Event.Focus", "Focus", "", 0, 0, "i", 0);
}

}  // namespace

void announce(Session& session, std::shared_ptr<const Snapshot> after) {
    const auto before = std::move(session.announced);
    session.announced = after;
    if (!before) return;
    for (const Change& change : orlith_ui::a11y::diff(*before, *after)) {
        const auto found = after->index.find(change.id);
        if (change.kind == Change::Removed) {
            if (const auto old = before->index.find(change.id); old != before->index.end()) {
                children_changed(session, *before, old->second, "remove");
            }
            continue;
        }
        if (found == after->index.end()) continue;
        const auto index = found->second;
        const auto& node = after->nodes[index];
        switch (change.kind) {
            case Change::Added: children_changed(session, *after, index, "add"); break;
            case Change::NameChanged:
                emit(session, object_path(*after, index), OBJECT_EVENTS, "PropertyChange", "accessible-name", 0, 0, "s",
                     node.name.c_str());
                break;
            case Change::StatesChanged: states_changed(session, *after, index, change.states_before); break;
            case Change::TextChanged: text_changed(session, *before, *after, index); break;
            case Change::RangeChanged:
                emit(session, object_path(*after, index), OBJECT_EVENTS, "PropertyChange", "accessible-value", 0, 0,
                     "d", node.range.value_or(orlith_ui::a11y::Range{}).value);
                break;
            // Added and removed children carry their parent's change; focus is compared whole below.
            case Change::Removed:
            case Change::ChildrenChanged:
            case Change::FocusChanged: break;
        }
    }
    focus_moved(session, *before, *after);
}

}  // namespace orlith::a11y
