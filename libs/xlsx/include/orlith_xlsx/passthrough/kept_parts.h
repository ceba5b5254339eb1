#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

// Writing kept parts back: their new names, their relationships parts, and the
// relationships of their owners.
namespace orlith_xlsx::passthrough {

// Normalized name as read -> name in the package being written.
using PartNames = std::unordered_map<std::string, std::string>;
// Relationship id as read -> id in the owner's new list.
using RelIds = std::unordered_map<std::string, std::string>;

// Writes each kept part once, its bytes shared, with its relationships part.
PartNames write_parts(write::Out& out, std::span<const orlith_model::preserved::PreservedPart> parts);
// Writes the parts `names` does not hold yet, adding their names: kept records that
// share parts write them once.
void write_new_parts(write::Out& out, std::span<const orlith_model::preserved::PreservedPart> parts,
                     PartNames& names);

// The relationships part of a kept part, its targets moved to the new names.
std::string part_rels_xml(std::span<const orlith_model::preserved::PreservedRel> rels, const PartNames& names);

// Writes `rels` as the relationships part of the part written as `part_name`.
void write_rels_part(write::Out& out, std::string_view part_name,
                     std::span<const orlith_model::preserved::PreservedRel> rels, const PartNames& names);

// The target in the new package; none when it points at a part not written.
std::optional<std::string> rel_target(const orlith_model::preserved::PreservedRel& rel, const PartNames& names);

// Adds the kept relationships that still have a target to the owner's list.
RelIds attach(write::Rels& owner_rels, std::span<const orlith_model::preserved::PreservedRel> rels,
              const PartNames& names);

// Every normalized part name reached from `rel` through the kept parts, its own target included.
std::unordered_set<std::string> reachable(const orlith_model::preserved::Preserved& kept,
                                          const orlith_model::preserved::PreservedRel& rel);

// The new id of an id as read, or none.
std::optional<std::string> remap(const RelIds& ids, std::string_view id);

}  // namespace orlith_xlsx::passthrough
