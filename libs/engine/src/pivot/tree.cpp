#include "orlith_engine/pivot/tree.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "orlith_core/case_map.h"
#include "orlith_engine/pivot/items.h"

namespace orlith_engine::pivot {
namespace {

using orlith_model::features::PivotField;
using orlith_model::features::PivotSort;

// Per item of a level, its place in the field's listed order; unlisted items share
// the place after the last. Empty when the field lists no order.
using Places = std::vector<std::size_t>;

Places listed_places(const PivotField& field, const std::vector<Item>& items) {
    if (field.sort != PivotSort::None || field.item_order.empty()) return {};
    std::unordered_map<std::string, std::size_t> place_of;
    for (const std::string& label : field.item_order)
        place_of.try_emplace(orlith_core::case_map::lower(label), place_of.size());
    Places places(items.size(), place_of.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (const auto at = place_of.find(items[i].folded); at != place_of.end()) places[i] = at->second;
    }
    return places;
}

void sort_siblings(std::vector<Node>& nodes, PivotSort sort, const std::vector<Item>& items, const Places& places) {
    std::stable_sort(nodes.begin(), nodes.end(), [&](const Node& a, const Node& b) {
        if (a.item >= items.size() || b.item >= items.size()) return false;
        const Item& x = items[a.item];
        const Item& y = items[b.item];
        switch (sort) {
            case PivotSort::Asc: return cmp_items(x, y) < 0;
            case PivotSort::Desc: return cmp_items(y, x) < 0;
            case PivotSort::None:
                if (!places.empty() && places[a.item] != places[b.item]) return places[a.item] < places[b.item];
                return x.first_row < y.first_row;
        }
        return false;
    });
}

std::vector<Node> build_level(std::span<const ItemPath* const> paths, std::size_t level,
                              std::span<const PivotField> fields, std::span<const FieldItems> items,
                              std::span<const Places> places) {
    if (level >= fields.size() || level >= items.size()) return {};
    // The distinct entries of this level in the order first met, each with its paths.
    std::unordered_map<std::uint32_t, std::size_t> group_of;
    std::vector<std::pair<std::uint32_t, std::vector<const ItemPath*>>> groups;
    for (const ItemPath* path : paths) {
        if (path->size() <= level) continue;
        const std::uint32_t item = (*path)[level];
        const auto [at, fresh] = group_of.try_emplace(item, groups.size());
        if (fresh) groups.emplace_back(item, std::vector<const ItemPath*>{});
        groups[at->second].second.push_back(path);
    }
    std::vector<Node> nodes;
    nodes.reserve(groups.size());
    for (const auto& group : groups)
        nodes.push_back(Node{group.first, build_level(group.second, level + 1, fields, items, places)});
    sort_siblings(nodes, fields[level].sort, items[level].items, places[level]);
    return nodes;
}

}  // namespace

std::vector<Node> build_tree(std::span<const ItemPath> paths, std::size_t level, std::span<const PivotField> fields,
                             std::span<const FieldItems> items) {
    std::vector<const ItemPath*> all;
    all.reserve(paths.size());
    for (const ItemPath& path : paths) all.push_back(&path);
    std::vector<Places> places(std::min(fields.size(), items.size()));
    for (std::size_t k = level; k < places.size(); ++k) places[k] = listed_places(fields[k], items[k].items);
    return build_level(all, level, fields, items, places);
}

void collect_siblings(std::span<const Node> nodes, ItemPath& path, SiblingTable& table) {
    std::vector<std::uint32_t> children;
    children.reserve(nodes.size());
    for (const Node& node : nodes) children.push_back(node.item);
    table.insert_or_assign(path, std::move(children));
    for (const Node& node : nodes) {
        path.push_back(node.item);
        collect_siblings(node.children, path, table);
        path.pop_back();
    }
}

}  // namespace orlith_engine::pivot
