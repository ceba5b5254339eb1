#include "a11y/session.h"

#include "a11y/atspi_names.h"

namespace orlith::a11y {

using orlith_ui::a11y::Role;
using orlith_ui::a11y::Snapshot;

std::shared_ptr<const Snapshot> application_alone(std::string name) {
    auto tree = std::make_shared<Snapshot>();
    auto& node = tree->nodes.emplace_back();
    node.role = Role::Application;
    node.name = std::move(name);
    tree->index.emplace(0, 0);
    return tree;
}

std::shared_ptr<const Snapshot> Session::tree() const {
    if (auto latest = exchange->latest(); latest && !latest->nodes.empty()) return latest;
    return alone;
}

Reference Session::reference(const Snapshot& tree, std::uint32_t index) const {
    return {unique_name, object_path(tree, index)};
}

std::optional<Target> target(const Session& session, const char* path) {
    auto tree = session.tree();
    const auto index = node_at_path(*tree, path);
    if (!index) return std::nullopt;
    return Target{std::move(tree), *index};
}

int append_reference(sd_bus_message* message, const Reference& reference) {
    return sd_bus_message_append(message, "(so)", reference.name.c_str(), reference.path.c_str());
}

int reply_reference(sd_bus_message* call, const Reference& reference) {
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    if (r >= 0) r = append_reference(reply, reference);
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

std::int32_t position_in_parent(const Snapshot& tree, std::uint32_t index) {
    const auto parent = tree.nodes[index].parent;
    if (parent < 0) return -1;
    const auto& siblings = tree.nodes[std::size_t(parent)].children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == index) return std::int32_t(i);
    }
    return -1;
}

bool has_component(const orlith_ui::a11y::Node& node) { return node.role != Role::Application; }

bool has_text(const orlith_ui::a11y::Node& node) { return node.role == Role::Entry || node.role == Role::TableCell; }

}  // namespace orlith::a11y
