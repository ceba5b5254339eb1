#include "a11y/extents.h"

namespace orlith::a11y {

using orlith_ui::a11y::Bounds;
using orlith_ui::a11y::Role;
using orlith_ui::a11y::Snapshot;

namespace {

// The screen position of the corner `coordinates` measures from, for the node at `index`.
std::pair<float, float> origin(const Snapshot& tree, std::uint32_t index, Coordinates coordinates) {
    if (coordinates == Coordinates::Parent) {
        const auto parent = tree.nodes[index].parent;
        if (parent < 0) return {0, 0};
        const Bounds& b = tree.nodes[std::size_t(parent)].bounds;
        return {b.x, b.y};
    }
    if (coordinates == Coordinates::Window) {
        for (auto at = std::int32_t(index); at >= 0; at = tree.nodes[std::size_t(at)].parent) {
            const auto& node = tree.nodes[std::size_t(at)];
            if (node.role == Role::Window || node.role == Role::Dialog) return {node.bounds.x, node.bounds.y};
        }
    }
    return {0, 0};
}

bool holds(const Bounds& b, float x, float y) { return x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height; }

}  // namespace

Bounds extents(const Snapshot& tree, std::uint32_t index, Coordinates coordinates) {
    Bounds b = tree.nodes[index].bounds;
    const auto [x, y] = origin(tree, index, coordinates);
    b.x -= x;
    b.y -= y;
    return b;
}

std::optional<std::uint32_t> node_at_point(const Snapshot& tree, std::uint32_t index, float x, float y,
                                           Coordinates coordinates) {
    const auto [ox, oy] = origin(tree, index, coordinates);
    x += ox;
    y += oy;
    if (index != 0 && !holds(tree.nodes[index].bounds, x, y)) return std::nullopt;
    // Later children are drawn over earlier ones.
    for (std::uint32_t at = index;;) {
        const auto& children = tree.nodes[at].children;
        std::optional<std::uint32_t> next;
        for (auto child = children.rbegin(); child != children.rend() && !next; ++child) {
            if (holds(tree.nodes[*child].bounds, x, y)) next = *child;
        }
        if (!next) return at == 0 ? std::nullopt : std::optional<std::uint32_t>(at);
        at = *next;
    }
}

}  // namespace orlith::a11y
