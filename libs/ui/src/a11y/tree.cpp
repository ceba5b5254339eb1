#include "orlith_ui/a11y/tree.h"

#include <utility>

namespace orlith_ui::a11y {

namespace {

// FNV-1a over the parent's id and the key: the same path gives the same id in
// every frame, so a screen reader keeps its place while the tree is rebuilt.
NodeId child_id(NodeId parent, std::string_view key) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (int shift = 0; shift < 64; shift += 8) mix(static_cast<unsigned char>(parent >> shift));
    for (char c : key) mix(static_cast<unsigned char>(c));
    return h == 0 ? 1 : h;
}

std::vector<NodeId> child_ids(const Snapshot& tree, const Node& node) {
    std::vector<NodeId> out;
    out.reserve(node.children.size());
    for (std::uint32_t child : node.children) out.push_back(tree.nodes[child].id);
    return out;
}

}  // namespace

const Node* Snapshot::find(NodeId id) const {
    auto it = index.find(id);
    return it == index.end() ? nullptr : &nodes[it->second];
}

void TreeBuilder::begin_frame(std::string_view application_name) {
    building_ = Snapshot{};
    open_.clear();
    Node root;
    root.role = Role::Application;
    root.name = std::string(application_name);
    root.id = child_id(0, application_name);
    building_.index.emplace(root.id, 0);
    building_.nodes.push_back(std::move(root));
    open_.push_back(0);
}

NodeId TreeBuilder::add(Node node, std::string_view key) {
    if (open_.empty()) begin_frame("");
    const std::uint32_t parent = open_.back();
    NodeId id = child_id(building_.nodes[parent].id, key);
    // Two siblings under one key (rows of a list drawn by one loop) still get
    // distinct ids, in drawing order.
    while (id == 0 || building_.index.contains(id)) id = child_id(id, "#");
    const auto position = static_cast<std::uint32_t>(building_.nodes.size());
    node.id = id;
    node.parent = static_cast<std::int32_t>(parent);
    node.children.clear();
    building_.index.emplace(id, position);
    building_.nodes.push_back(std::move(node));
    building_.nodes[parent].children.push_back(position);
    return id;
}

NodeId TreeBuilder::open(Node node, std::string_view key) {
    const NodeId id = add(std::move(node), key);
    open_.push_back(building_.index.at(id));
    return id;
}

void TreeBuilder::close() {
    if (open_.size() > 1) open_.pop_back();  // the application stays open
}

void TreeBuilder::set_focus(NodeId id) {
    auto it = building_.index.find(id);
    if (it == building_.index.end()) return;
    building_.nodes[it->second].states |= Focused;
    building_.focus = id;
}

Node* TreeBuilder::last() { return building_.nodes.size() > 1 ? &building_.nodes.back() : nullptr; }

std::shared_ptr<const Snapshot> TreeBuilder::end_frame() {
    auto tree = std::make_shared<const Snapshot>(std::move(building_));
    building_ = Snapshot{};
    open_.clear();
    return tree;
}

std::vector<Change> diff(const Snapshot& before, const Snapshot& after) {
    std::vector<Change> changes;
    for (const Node& old : before.nodes)
        if (!after.index.contains(old.id)) changes.push_back({Change::Removed, old.id});
    for (const Node& now : after.nodes) {
        const Node* old = before.find(now.id);
        if (old == nullptr) {
            changes.push_back({Change::Added, now.id});
            continue;
        }
        if (child_ids(before, *old) != child_ids(after, now)) changes.push_back({Change::ChildrenChanged, now.id});
        if (old->name != now.name || old->description != now.description)
            changes.push_back({Change::NameChanged, now.id});
        if (old->states != now.states) changes.push_back({Change::StatesChanged, now.id, old->states});
        if (old->text != now.text) changes.push_back({Change::TextChanged, now.id});
        if (old->range != now.range) changes.push_back({Change::RangeChanged, now.id});
    }
    if (before.focus != after.focus) changes.push_back({Change::FocusChanged, after.focus.value_or(0)});
    return changes;
}

bool Exchange::publish(std::shared_ptr<const Snapshot> tree) {
    std::lock_guard lock(mutex_);
    if (latest_ && tree && latest_->focus == tree->focus && latest_->nodes == tree->nodes) return false;
    latest_ = std::move(tree);
    return true;
}

std::vector<std::pair<NodeId, Action>> Exchange::take_actions() {
    std::lock_guard lock(mutex_);
    return std::exchange(actions_, {});
}

std::shared_ptr<const Snapshot> Exchange::latest() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

void Exchange::request(NodeId id, Action action) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        actions_.emplace_back(id, action);
        wake = wake_;
    }
    if (wake) wake();  // outside the lock: waking may run a frame that takes the actions
}

void Exchange::set_wake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

bool Exchange::active() const noexcept { return active_.load(std::memory_order_relaxed); }

void Exchange::set_active(bool on) { active_.store(on, std::memory_order_relaxed); }

}  // namespace orlith_ui::a11y
