#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "orlith_model/features/pivot.h"

// The items of an area's fields as a hierarchy: under each item of one field,
// the items of the next field that occur with it, each sibling list sorted as
// its field asks.
namespace orlith_engine::pivot {

struct FieldItems;

// One item index per field of an area, outermost first.
using ItemPath = std::vector<std::uint32_t>;

struct Node {
    std::uint32_t item = 0;  // index into the level's FieldItems
    std::vector<Node> children;

    friend bool operator==(const Node&, const Node&) = default;
};

// A parent's path (empty for the top level) to its children's items in display order.
using SiblingTable = std::map<ItemPath, std::vector<std::uint32_t>>;

// The nodes of `level` built from the paths (in any order), each with its subtree.
// Empty when `level` has no field or no item list.
std::vector<Node> build_tree(std::span<const ItemPath> paths, std::size_t level,
                             std::span<const orlith_model::features::PivotField> fields,
                             std::span<const FieldItems> items);

// Enters the sibling lists of `nodes` and their descendants, replacing entries;
// `path` is the parent's path, and is as it was when the call returns.
void collect_siblings(std::span<const Node> nodes, ItemPath& path, SiblingTable& table);

}  // namespace orlith_engine::pivot
