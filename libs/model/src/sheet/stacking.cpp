/*
 * Works out the order in which a sheet's shapes, images, charts and slicers lie on each other,
 * bottom first, and changes it. The sheet keeps one list per kind and, in stacking, a sequence of
 * keys naming objects across the kinds. stacking_order turns these into kind and index pairs, by a
 * quick walk if the lists agree with the sequence and by sorted lookup if not. restack writes an
 * order back to both the lists and the keys, after which the indexes in that order may no longer
 * fit the lists.
 */
#include "orlith_model/sheet/stacking.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>

namespace orlith_model::sheet {

namespace {

using features::ObjectKey;
using features::ObjectKind;

constexpr std::size_t KIND_COUNT = std::size(features::OBJECT_KIND_NAMES);

std::size_t kind_slot(ObjectKind kind) noexcept { return static_cast<std::size_t>(kind); }

// The kind sits above the 32 bits of the id, so keys sort by kind, then id: kind value 2 with id 7
// packs to 2 * 2^32 + 7 = 8589934599.
std::uint64_t packed_key(ObjectKey key) noexcept {
    return std::uint64_t{static_cast<std::uint8_t>(key.kind)} << 32 | key.id;
}

template <class T>
std::uint32_t id_at(const std::vector<T>& objects, std::size_t index) noexcept {
    return index < objects.size() ? objects[index].id : 0;
}

std::array<std::size_t, KIND_COUNT> kind_sizes(const Sheet& sheet) noexcept {
    // The sequence must match the values of ObjectKind, because slots are cast to kinds and back.
    return {sheet.shapes.size(), sheet.images.size(), sheet.charts.size(), sheet.slicers.size()};
}

// Where every kind's list runs in the order's own sequence, as commands and readers keep
// them, each name is the next object of its kind: no lookup is needed.
std::optional<std::vector<Stacked>> in_list_order(const Sheet& sheet, const std::array<std::size_t, KIND_COUNT>& sizes) {
    std::array<std::size_t, KIND_COUNT> next{};
    std::vector<Stacked> order;
    order.reserve(sizes[0] + sizes[1] + sizes[2] + sizes[3]);
    for (const ObjectKey& named : sheet.stacking) {
        const std::size_t k = kind_slot(named.kind);
        // A kind out of range, or more names than the list has objects, means the quick walk can't
        // answer; the caller then turns to by_lookup.
        if (k >= KIND_COUNT || next[k] >= sizes[k]) return std::nullopt;
        const Stacked candidate{named.kind, next[k]};
        if (key_of(sheet, candidate).id != named.id) return std::nullopt;
        order.push_back(candidate);
        ++next[k];
    }
    // Objects that stacking doesn't name go above the named ones, kind by kind in list order.
    for (std::size_t k = 0; k < KIND_COUNT; ++k)
        for (std::size_t i = next[k]; i < sizes[k]; ++i) order.push_back({ObjectKind(k), i});
    return order;
}

std::vector<Stacked> by_lookup(const Sheet& sheet, const std::array<std::size_t, KIND_COUNT>& sizes) {
    const std::size_t total = sizes[0] + sizes[1] + sizes[2] + sizes[3];
    // Every object's key and its slot, sorted by key with list order kept among equal keys, so
    // objects that share an id are told apart by place.
    std::vector<std::pair<std::uint64_t, std::size_t>> by_key;
    by_key.reserve(total);
    std::vector<Stacked> all;
    all.reserve(total);
    for (std::size_t k = 0; k < KIND_COUNT; ++k) {
        for (std::size_t i = 0; i < sizes[k]; ++i) {
            const Stacked object{ObjectKind(k), i};
            by_key.emplace_back(packed_key(key_of(sheet, object)), all.size());
            all.push_back(object);
        }
    }
    std::ranges::sort(by_key);
    std::vector<bool> placed(total);
    std::vector<Stacked> order;
    order.reserve(total);
    for (const ObjectKey& named : sheet.stacking) {
        const std::uint64_t key = packed_key(named);
        // Slot 0 is the smallest partner a key can have, so the search lands on the first entry
        // with that key. If slots 3 and 4 share a key, its first mention takes 3, the second finds
        // 3 placed and takes 4, and a third is skipped.
        auto at = std::ranges::lower_bound(by_key, std::pair{key, std::size_t{0}});
        while (at != by_key.end() && at->first == key && placed[at->second]) ++at;
        if (at == by_key.end() || at->first != key) continue;
        placed[at->second] = true;
        order.push_back(all[at->second]);
    }
    for (std::size_t slot = 0; slot < total; ++slot)
        if (!placed[slot]) order.push_back(all[slot]);
    return order;
}

// The kind's list in the order's sequence, when the order holds each of its objects once.
template <class T>
void follow_order(std::vector<T>& objects, ObjectKind kind, const std::vector<Stacked>& order) {
    std::vector<std::size_t> sequence;
    std::vector<bool> seen(objects.size());
    for (const Stacked& object : order) {
        if (object.kind != kind || object.index >= objects.size() || seen[object.index]) continue;
        seen[object.index] = true;
        sequence.push_back(object.index);
    }
    // An order that misses an object would lose it here, so the list then stays as it is. A rising
    // sequence means the list is already in order.
    if (sequence.size() != objects.size() || std::ranges::is_sorted(sequence)) return;
    std::vector<T> reordered;
    reordered.reserve(objects.size());
    // Each index occurs once, thanks to seen, so no object is moved from twice. Indexes 2, 0, 1
    // turn a, b, c into c, a, b.
    for (const std::size_t index : sequence) reordered.push_back(std::move(objects[index]));
    objects = std::move(reordered);
}

}  // namespace

std::vector<Stacked> stacking_order(const Sheet& sheet) {
    const auto sizes = kind_sizes(sheet);
    if (auto order = in_list_order(sheet, sizes)) return std::move(*order);
    return by_lookup(sheet, sizes);
}

ObjectKey key_of(const Sheet& sheet, Stacked object) {
    switch (object.kind) {
        case ObjectKind::Shape: return {object.kind, id_at(sheet.shapes, object.index)};
        case ObjectKind::Image: return {object.kind, id_at(sheet.images, object.index)};
        case ObjectKind::Chart: return {object.kind, id_at(sheet.charts, object.index)};
        case ObjectKind::Slicer: return {object.kind, id_at(sheet.slicers, object.index)};
    }
    return {object.kind, 0};
}

void restack(Sheet& sheet, const std::vector<Stacked>& order) {
    std::vector<ObjectKey> keys;
    keys.reserve(order.size());
    // The keys must be read before the lists are reordered, since the indexes in order refer to
    // the old places.
    for (const Stacked& object : order) keys.push_back(key_of(sheet, object));
    follow_order(sheet.shapes, ObjectKind::Shape, order);
    follow_order(sheet.images, ObjectKind::Image, order);
    follow_order(sheet.charts, ObjectKind::Chart, order);
    follow_order(sheet.slicers, ObjectKind::Slicer, order);
    sheet.stacking = std::move(keys);
}

// Removes the name from the sequence but not the object from its list; an object still listed is
// then placed with the unnamed ones.
void unstack(Sheet& sheet, ObjectKey key) { std::erase(sheet.stacking, key); }

void put_on_top(Sheet& sheet, ObjectKey key) {
    std::vector<Stacked> order = stacking_order(sheet);
    // From the top: of two objects that share the key, the one not yet named comes later.
    const auto found =
        std::find_if(order.rbegin(), order.rend(), [&](const Stacked& object) { return key_of(sheet, object) == key; });
    if (found == order.rend()) return;
    // base() points one past the element found, so prev leads back to it. The rotation moves that
    // element to the end and keeps the rest in sequence: A B C D with B chosen becomes A C D B.
    const auto at = std::prev(found.base());
    std::rotate(at, std::next(at), order.end());
    restack(sheet, order);
}

}  // namespace orlith_model::sheet
