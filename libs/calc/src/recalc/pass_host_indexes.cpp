// The pass's side of the lookup indexes: an index is used while its cells are
// what they were when it was built, and built only from a settled read.
#include <algorithm>

#include "orlith_calc/recalc/pass_host.h"
#include "orlith_functions/lookup_family.h"
#include "orlith_functions/lookup_index.h"

namespace orlith_calc::recalc {

// Answers from the first and last formula row of each column, so formulas at rows 5 and 900 also
// claim rows 6 to 899. A wrong yes only costs current an entry it could have kept; a no is exact,
// which is what makes reusing an old entry correct.
bool PassHost::formula_within(std::uint64_t sheet, const RangeRef& range) {
    if (!formula_columns_) {
        formula_columns_.emplace();
        for (const Formulas::Entry& f : formulas) {
            Span& span = (*formula_columns_)[CellKey{f.key.sheet, {0, f.key.cell.col}}];
            span.first = std::min(span.first, f.key.cell.row);
            span.last = std::max(span.last, f.key.cell.row);
            Span& cols = formula_column_bounds_[f.key.sheet];
            cols.first = std::min(cols.first, f.key.cell.col);
            cols.last = std::max(cols.last, f.key.cell.col);
        }
    }
    const Span* cols = formula_column_bounds_.find(sheet);
    if (!cols) return false;
    // Clipping to the columns that hold formulas keeps a range spanning the whole sheet from
    // probing each of its columns.
    const std::uint32_t first = std::max(range.start.col, cols->first);
    const std::uint32_t last = std::min(range.end.col, cols->last);
    if (first > last) return false;
    for (std::uint32_t col = first;; ++col) {
        const Span* span = formula_columns_->find(CellKey{sheet, {0, col}});
        if (span && span->first <= range.end.row && range.start.row <= span->last) return true;
        if (col == last) return false;
    }
}

// Tells whether an entry still matches its cells. One stamped in this pass needs only an unchanged
// spill count; one from an earlier pass is adopted or dropped. After a false, index_entry goes on
// using the same reference, so drop has to leave the entry itself in place.
bool PassHost::current(LookupIndexes::Entry& e, const IndexKey& key) {
    if (!e.built()) return false;
    const std::uint64_t spill_changes = spills.changes(key.sheet);
    if (e.pass == pass && e.spill_changes == spill_changes) return true;
    // From an earlier pass: its cells still hold what it saw unless a formula of
    // this pass or a spill laid out in it lies among them.
    if (e.pass != pass && spill_changes == 0 && !formula_within(key.sheet, key.range)) {
        // Restamping lets later lookups of this pass succeed on the short test above, without
        // asking formula_within again.
        e.pass = pass;
        e.spill_changes = 0;
        return true;
    }
    indexes->drop(e);
    return false;
}

// The pointer leads into the table's entry, so range_array copies the value out at once.
const Value* PassHost::kept_read(const IndexKey& key) {
    if (!indexes || iterating || !indexes->keeps_reads) return nullptr;
    LookupIndexes::Entry* e = indexes->find(key);
    return e && current(*e, key) ? &e->read : nullptr;
}

// The key names what is indexed, the area names the read that must be settled; for a line the two
// can differ. The entry returned either holds a current index or is ready for one, and the caller
// tells which by testing its pointer.
LookupIndexes::Entry* PassHost::index_entry(const IndexKey& key, const eval::Area& area) {
    // Iteration recomputes cells a read already saw.
    if (!indexes || iterating) return nullptr;
    LookupIndexes::Entry& e = indexes->entry(key);
    if (current(e, key)) return &e;
    const std::uint64_t spill_changes = spills.changes(key.sheet);
    if (e.unbuildable) return nullptr;
    // Lookups are counted per run: one in each of two runs does not add up to the two that justify
    // building.
    if (e.run != indexes->run()) {
        e.run = indexes->run();
        e.asked = 0;
    }
    // A single lookup never pays for an index.
    if (++e.asked < 2) return nullptr;
    // Settled: every formula in the area computed, no cycle met, no spill laid out since.
    const AreaRead* read = area_reads_.find(AreaKey{area.sheet, area.range});
    // After a first read range_array leaves an empty value here, and it records no area under 64
    // cells. An array is present only after a second read at one spill count or one taken from an
    // earlier run.
    if (!read || read->array.is_empty() || read->spill_changes != spill_changes) return nullptr;
    return &e;
}

// Sets the two stamps that current compares. It has to follow each successful keep, or the new
// content would be judged by the entry's old stamps.
void PassHost::index_built(LookupIndexes::Entry& e, const IndexKey& key) {
    e.pass = pass;
    e.spill_changes = spills.changes(key.sheet);
}

void PassHost::keep_read(const IndexKey& key, const Value& array) {
    if (!indexes || iterating || !indexes->keeps_reads || !indexes->read_before(key)) return;
    const std::size_t bytes = sizeof(orlith_core::value::Array) + array.as_array().data.size() * sizeof(Value);
    indexes->keep_read(key, array, bytes);
    LookupIndexes::Entry& kept = indexes->entry(key);
    // The table may decline the array, so only an entry that really holds it is stamped.
    if (!kept.read.is_empty()) index_built(kept, key);
}

// Null tells the caller to do without an index. The key is built from the line, not the area, so
// areas that share a line share its index.
const orlith_functions::LineIndex* PassHost::line_index(const eval::Area& area, const RangeRef& line,
                                                        const orlith_core::value::Array& array, bool across,
                                                        std::size_t fixed) {
    using orlith_functions::lookup_family::Line;
    const IndexKey key{{area.sheet, line}, false};
    LookupIndexes::Entry* e = index_entry(key, area);
    if (!e) return nullptr;
    if (e->line) return e->line.get();
    auto built = orlith_functions::LineIndex::build(across ? Line::row(array, fixed) : Line::column(array, fixed));
    if (!built) {
        // Remembered so that later lookups do not repeat a build that fails.
        e->unbuildable = true;
        return nullptr;
    }
    // The address and the size are taken before the move, which leaves built empty.
    const orlith_functions::LineIndex* index = built.get();
    const std::size_t bytes = built->bytes();
    indexes->keep(key, std::move(built), nullptr, bytes);
    LookupIndexes::Entry& kept = indexes->entry(key);
    // If the table did not keep the index, the address taken above no longer leads to a live
    // object and must not be returned.
    if (!kept.line) return nullptr;
    index_built(kept, key);
    return index;
}

const orlith_functions::CriteriaIndex* PassHost::criteria_index(const eval::Area& area,
                                                                const orlith_core::value::Array& range) {
    // The true flag keeps this entry apart from a line index over the same range.
    const IndexKey key{{area.sheet, area.range}, true};
    LookupIndexes::Entry* e = index_entry(key, area);
    if (!e) return nullptr;
    if (e->criteria) return e->criteria.get();
    auto built = orlith_functions::CriteriaIndex::build(range);
    if (!built) {
        e->unbuildable = true;
        return nullptr;
    }
    const orlith_functions::CriteriaIndex* index = built.get();
    const std::size_t bytes = built->bytes();
    indexes->keep(key, nullptr, std::move(built), bytes);
    LookupIndexes::Entry& kept = indexes->entry(key);
    if (!kept.criteria) return nullptr;
    index_built(kept, key);
    return index;
}

}  // namespace orlith_calc::recalc
