// Area reads of a pass shared among readers: 100,000 lookups into one table
// read it twice, not 100,000 times. An area that run after run reads while its
// cells keep their values (a what-if trial's coefficients) is kept across runs.
#include <utility>

#include "orlith_calc/recalc/pass_host.h"

namespace orlith_calc::recalc {

namespace {

// Smaller areas are read afresh: a kept entry would cost more than the read.
constexpr std::uint64_t SHARED_AREA_CELLS = 64;

}  // namespace

Value PassHost::range_array(std::uint32_t sheet, const RangeRef& range) {
    const eval::Area area{range, sheet};
    if (area.cells() < SHARED_AREA_CELLS) return Host::range_array(sheet, range);
    const AreaKey key{sheet, range};
    if (const AreaRead* kept = area_reads_.find(key);
        kept && !kept->array.is_empty() && kept->spill_changes == spills.changes(sheet))
        return kept->array;
    const IndexKey across{key, false, true};
    if (const Value* kept_across = kept_read(across)) {
        Value array = *kept_across;
        area_reads_[key] = AreaRead{spills.changes(sheet), array};
        return array;
    }

    const std::size_t cycles_before = circular.size();
    const bool touched_before = std::exchange(touched, false);
    Value array = Host::range_array(sheet, range);
    const bool met_cycle = circular.size() != cycles_before || touched;
    touched = touched || touched_before;
    if (met_cycle) return array;
    if (array.is_array()) keep_read(across, array);

    // Only an area read twice at the same spill count is kept, so areas read once
    // (a window sliding down a column) hold no memory.
    const std::uint64_t changes = spills.changes(sheet);
    auto [read, added] = area_reads_.try_emplace(key);
    if (!added && read->spill_changes == changes) {
        read->array = array;
    } else {
        *read = AreaRead{changes, Value()};
    }
    return array;
}

}  // namespace orlith_calc::recalc
