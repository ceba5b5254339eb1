#pragma once

#include <cstddef>
#include <vector>

#include "orlith_model/features/stacking.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_model::sheet {

// One object of a sheet by its kind and its place in that kind's list.
struct Stacked {
    features::ObjectKind kind = features::ObjectKind::Shape;
    std::size_t index = 0;

    bool operator==(const Stacked&) const = default;
};

// Every object of the sheet once, back to front: those `stacking` names in its
// order, then the ones it does not name, shapes, pictures, charts and slicers,
// each kind in list order. Names of objects that are gone are passed over.
std::vector<Stacked> stacking_order(const Sheet& sheet);

features::ObjectKey key_of(const Sheet& sheet, Stacked object);

// Stores the order, given back to front, as the sheet's own, and puts each kind's
// list in that sequence too, so the last of a kind is its front-most. An order
// that does not hold every object of a kind once leaves that kind's list as it is.
void restack(Sheet& sheet, const std::vector<Stacked>& order);

// Takes the object's names out of the order, for an object taken off the sheet;
// the order then still names each object in its kind's list sequence.
void unstack(Sheet& sheet, features::ObjectKey key);

// Puts the object above all others, where a new object goes; no change when
// the sheet has no such object.
void put_on_top(Sheet& sheet, features::ObjectKey key);

}  // namespace orlith_model::sheet
