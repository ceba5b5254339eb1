#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "orlith_calc/fx_hash.h"
#include "orlith_calc/recalc/area_key.h"
#include "orlith_core/addr.h"
#include "orlith_core/value.h"

namespace orlith_functions {
class LineIndex;
class CriteriaIndex;
}  // namespace orlith_functions

namespace orlith_calc::recalc {

// The cells an index covers: one row or column of a lookup, or a criteria range.
struct IndexKey : AreaKey {
    bool criteria = false;  // by the equality of criteria, else of lookups
    bool read = false;      // the area's values as a pass read them, not an index

    friend constexpr bool operator==(const IndexKey&, const IndexKey&) = default;
};

constexpr std::uint64_t fx_hash(const IndexKey& key) noexcept {
    FxHasher h;
    h.write(fx_hash(static_cast<const AreaKey&>(key)));
    h.write(key.criteria);
    h.write(key.read);
    return h.finish();
}

// The lookup and criteria indexes of a document's recalculation, and the reads
// of areas that runs keep reading, kept across runs while none of their cells
// changes: whoever changes cells says so through `changed`. A pass decides when
// one may be built or used (PassHost).
class LookupIndexes {
public:
    // A lookup scanning fewer cells is left to scan.
    static constexpr std::uint64_t MIN_CELLS = 4096;
    // All indexes together; the least recently used go first.
    static constexpr std::size_t BUDGET = std::size_t{256} << 20;
    // Kept reads at most: every change of a cell inside the entries' box looks
    // through all entries.
    static constexpr std::size_t MAX_READS = 256;

    // Whether area reads are kept across runs at all: a what-if trial's runs
    // read the same areas over and over, a document's seldom.
    bool keeps_reads = false;

    struct Entry {
        std::shared_ptr<const orlith_functions::LineIndex> line;
        std::shared_ptr<const orlith_functions::CriteriaIndex> criteria;
        orlith_core::value::Value read;  // the array of a kept read
        std::size_t bytes = 0;
        std::uint64_t used = 0;           // tick of the last use
        std::uint64_t run = 0;            // the run that asked last
        std::uint64_t built_in = 0;       // the run that built the index
        std::uint32_t asked = 0;          // how often that run asked
        std::uint64_t pass = 0;           // the pass that last found the index current
        std::uint64_t spill_changes = 0;  // that pass's spill changes on the sheet then
        // The cells hold what no index can stand for (a NaN, a hash shared by unequal
        // values): not tried again until they change.
        bool unbuildable = false;

        bool built() const noexcept { return line || criteria || !read.is_empty(); }
    };

    bool empty() const noexcept { return entries_.empty(); }
    std::size_t bytes() const noexcept { return bytes_; }
    std::uint64_t begin_run() noexcept { return ++run_; }
    std::uint64_t begin_pass() noexcept { return ++pass_; }
    std::uint64_t run() const noexcept { return run_; }

    // The key's entry, made when new, marked as used now. Valid until the next call.
    Entry& entry(const IndexKey& key);
    // The key's entry when there is one, marked as used now. Valid until the next call.
    Entry* find(const IndexKey& key);
    // Keeps the built index in the entry, dropping the least recently used beyond the budget.
    void keep(const IndexKey& key, std::shared_ptr<const orlith_functions::LineIndex> line,
              std::shared_ptr<const orlith_functions::CriteriaIndex> criteria, std::size_t bytes);
    // Whether an earlier run read the area; notes that this run did. The notes
    // need not follow changes: a read is kept as the pass read it.
    bool read_before(const AreaKey& key);
    // Keeps an area's read the same way, while fewer than MAX_READS are kept.
    void keep_read(const IndexKey& key, orlith_core::value::Value array, std::size_t bytes);
    // Forgets the entry's index.
    void drop(Entry& entry) noexcept;
    // Forgets the indexes built by run `first` or a later one.
    void forget_built_since(std::uint64_t first);
    // Forgets the indexes covering any cell of the range.
    void changed(std::uint64_t sheet, const orlith_core::addr::RangeRef& range);
    void clear() noexcept;

private:
    // The key's entry, emptied and charged `bytes` after dropping the least recently
    // used beyond the budget; null when `bytes` alone exceeds it.
    Entry* room_for(const IndexKey& key, std::size_t bytes);

    FxMap<IndexKey, Entry> entries_;
    // The run that last read each area that was read but not kept.
    FxMap<AreaKey, std::uint64_t> read_in_;
    std::size_t reads_ = 0;  // kept reads
    // Per sheet, a box around every entry's cells: changes outside it cost one probe.
    FxMap<std::uint64_t, orlith_core::addr::RangeRef> bounds_;
    std::size_t bytes_ = 0;
    std::uint64_t tick_ = 0;
    std::uint64_t run_ = 0;
    std::uint64_t pass_ = 0;
};

}  // namespace orlith_calc::recalc
