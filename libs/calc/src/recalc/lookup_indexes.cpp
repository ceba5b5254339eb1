/*
 * Keeps lookup indexes and copies of read areas, keyed by range, within a budget of bytes. Storing
 * goes through room_for, which drops the contents least recently used until the new ones fit. An
 * edit must be reported through changed, which removes the entries overlapping it. The byte and
 * read totals are shared by all entries, so contents are released through drop, which keeps them
 * right.
 */
#include "orlith_calc/recalc/lookup_indexes.h"

#include <algorithm>
#include <vector>

#include "orlith_functions/lookup_index.h"

namespace orlith_calc::recalc {

using orlith_core::addr::RangeRef;

namespace {

bool overlap(const RangeRef& a, const RangeRef& b) noexcept {
    return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
           b.start.col <= a.end.col;
}

}  // namespace

// Each sheet's box grows to cover its entries and does not shrink when one goes. A box that is too
// large only costs changed a scan; one too small would hide stale entries.
LookupIndexes::Entry& LookupIndexes::entry(const IndexKey& key) {
    auto [found, added] = entries_.try_emplace(key);
    if (added) {
        auto [box, first] = bounds_.try_emplace(key.sheet);
        if (first) {
            *box = key.range;
        } else {
            box->start = {std::min(box->start.row, key.range.start.row), std::min(box->start.col, key.range.start.col)};
            box->end = {std::max(box->end.row, key.range.end.row), std::max(box->end.col, key.range.end.col)};
        }
    }
    found->used = ++tick_;
    return *found;
}

LookupIndexes::Entry* LookupIndexes::room_for(const IndexKey& key, std::size_t bytes) {
    while (bytes_ + bytes > BUDGET) {
        Entry* oldest = nullptr;
        for (auto& e : entries_)
            if (e.value.built() && (!oldest || e.value.used < oldest->used)) oldest = &e.value;
        if (!oldest) break;
        drop(*oldest);
    }
    if (bytes > BUDGET) return nullptr;
    Entry& e = entry(key);
    // Whatever the key held before is released first, so its bytes are not counted twice. Keeping
    // a read therefore discards indexes held under the same key, and the reverse.
    drop(e);
    e.bytes = bytes;
    e.built_in = run_;
    bytes_ += bytes;
    return &e;
}

LookupIndexes::Entry* LookupIndexes::find(const IndexKey& key) {
    Entry* found = entries_.find(key);
    if (found) found->used = ++tick_;
    return found;
}

void LookupIndexes::keep(const IndexKey& key, std::shared_ptr<const orlith_functions::LineIndex> line,
                         std::shared_ptr<const orlith_functions::CriteriaIndex> criteria, std::size_t bytes) {
    if (Entry* e = room_for(key, bytes)) {
        e->line = std::move(line);
        e->criteria = std::move(criteria);
    }
}

// True only when the area was noted in an earlier run. Reads in run 3 give false, however many
// there are; the first in run 4 gives true.
bool LookupIndexes::read_before(const AreaKey& key) {
    // The notes are dropped wholesale rather than let grow with every area read.
    if (read_in_.size() >= 64 * MAX_READS) read_in_.clear();
    auto [found, added] = read_in_.try_emplace(key);
    const bool before = !added && *found != run_;
    *found = run_;
    return before;
}

void LookupIndexes::keep_read(const IndexKey& key, orlith_core::value::Value array, std::size_t bytes) {
    // At the limit a new read is refused rather than an old one dropped for it.
    if (reads_ >= MAX_READS) return;
    if (Entry* e = room_for(key, bytes)) {
        e->read = std::move(array);
        ++reads_;
    }
}

// Empties the entries built in the given run or later, but leaves their keys in place.
void LookupIndexes::forget_built_since(std::uint64_t first) {
    for (auto& e : entries_)
        if (e.value.built() && e.value.built_in >= first) drop(e.value);
}

// Takes the contents out of the totals and leaves the entry itself in the map, so it can be called
// while walking the entries.
void LookupIndexes::drop(Entry& entry) noexcept {
    bytes_ -= entry.bytes;
    entry.bytes = 0;
    entry.line.reset();
    entry.criteria.reset();
    if (!entry.read.is_empty()) --reads_;
    entry.read = orlith_core::value::Value();
}

// The sheet's box rejects most far-off edits without a scan.
void LookupIndexes::changed(std::uint64_t sheet, const RangeRef& range) {
    if (entries_.empty()) return;
    const RangeRef* box = bounds_.find(sheet);
    if (!box || !overlap(*box, range)) return;
    // Keys are collected first because erasing would disturb the walk over the map.
    std::vector<IndexKey> gone;
    for (auto& e : entries_)
        if (e.key.sheet == sheet && overlap(e.key.range, range)) gone.push_back(e.key);
    for (const IndexKey& key : gone) {
        drop(*entries_.find(key));
        entries_.erase(key);
    }
}

// The run and tick counters carry on, so later stamps still compare in order.
void LookupIndexes::clear() noexcept {
    entries_.clear();
    bounds_.clear();
    read_in_.clear();
    bytes_ = 0;
    reads_ = 0;
}

}  // namespace orlith_calc::recalc
