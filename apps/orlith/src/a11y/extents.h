#pragma once

#include <cstdint>
#include <optional>

#include "orlith_ui/a11y/tree.h"

namespace orlith::a11y {

// The protocol's coordinate systems.
enum class Coordinates : std::uint32_t { Screen = 0, Window = 1, Parent = 2 };

// A node's bounds measured from the origin `coordinates` names (its window's or its parent's corner).
orlith_ui::a11y::Bounds extents(const orlith_ui::a11y::Snapshot& tree, std::uint32_t index, Coordinates coordinates);

// The deepest node under `index` whose bounds hold the point, given in `coordinates` of `index`.
std::optional<std::uint32_t> node_at_point(const orlith_ui::a11y::Snapshot& tree, std::uint32_t index, float x,
                                           float y, Coordinates coordinates);

}  // namespace orlith::a11y
