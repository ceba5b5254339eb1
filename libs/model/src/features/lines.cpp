/*
 * Keeps line records in index order in a sequence of chunks, each either a plain vector of records
 * or packed into runs of consecutive lines with equal info. A lookup picks the chunk by its last
 * index and then a position inside it, and works on both forms; a change to part of a chunk
 * unpacks it first. No chunk may be left empty, since picking one reads its last line. Iterators
 * are a chunk number and a position, so inserting or erasing can leave older ones pointing at
 * another record.
 */
#include "orlith_model/features/lines.h"

#include <algorithm>
#include <stdexcept>

namespace orlith_model::features {

namespace {

// Records appended in order fill a chunk to this many; a chunk written into
// past twice as many splits in two.
constexpr std::size_t CHUNK = 256;

bool below(const LineMap::value_type& record, std::uint32_t index) noexcept { return record.first < index; }

[[noreturn]] void no_record() { throw std::out_of_range("no record for the line"); }

}  // namespace

std::uint32_t LineMap::Chunk::last() const noexcept {
    if (!packed()) return records.back().first;
    const Run& run = runs.back();
    return run.first + static_cast<std::uint32_t>(packed_lines - 1 - run.pos);
}

// Gives the position of the first line not below index, or the chunk's size if there is none.
std::size_t LineMap::Chunk::lower(std::uint32_t index) const noexcept {
    if (!packed()) return static_cast<std::size_t>(std::lower_bound(records.begin(), records.end(), index, below) - records.begin());
    const auto after = std::upper_bound(runs.begin(), runs.end(), index,
                                        [](std::uint32_t i, const Run& run) { return i < run.first; });
    if (after == runs.begin()) return 0;
    const Run& run = *std::prev(after);
    const std::size_t run_end = after == runs.end() ? packed_lines : after->pos;
    return std::min<std::size_t>(run.pos + std::size_t{index - run.first}, run_end);
}

// A packed chunk stores no record to refer to, so the line number is worked out from the run that
// covers pos.
LineMap::const_reference LineMap::Chunk::line(std::size_t pos) const noexcept {
    if (!packed()) return {records[pos].first, records[pos].second};
    const auto after =
        std::upper_bound(runs.begin(), runs.end(), pos, [](std::size_t p, const Run& run) { return p < run.pos; });
    const Run& run = *std::prev(after);
    return {run.first + static_cast<std::uint32_t>(pos - run.pos), run.info};
}

// Writes every line of the runs out as its own record. Positions stay the same, so an iterator
// into the chunk still means the same line; END and plain chunks are left alone.
void LineMap::unpack(std::size_t chunk) {
    if (chunk == END || !chunks_[chunk].packed()) return;
    Chunk& packed = chunks_[chunk];
    std::vector<value_type> records;
    records.reserve(packed.packed_lines);
    for (std::size_t r = 0; r < packed.runs.size(); ++r) {
        const Run& run = packed.runs[r];
        const std::size_t run_end = r + 1 < packed.runs.size() ? packed.runs[r + 1].pos : packed.packed_lines;
        for (std::size_t pos = run.pos; pos < run_end; ++pos)
            records.emplace_back(run.first + static_cast<std::uint32_t>(pos - run.pos), run.info);
    }
    packed.records = std::move(records);
    packed.runs = {};
    packed.packed_lines = 0;
}

void LineMap::pack(std::size_t chunk) {
    Chunk& lines = chunks_[chunk];
    const std::vector<value_type>& records = lines.records;
    // A record extends the run before it only if its line number is the next one and its info is
    // equal.
    const auto continues = [&](std::size_t pos) {
        return pos > 0 && records[pos].first == records[pos - 1].first + 1 && records[pos].second == records[pos - 1].second;
    };
    std::size_t starts = 0;
    for (std::size_t pos = 0; pos < records.size(); ++pos) starts += continues(pos) ? 0 : 1;
    // Packing needs two lines a run on average: 256 records in 128 runs are packed, in 129 they
    // stay. A chunk that is packed already has no records and is also left as it is.
    if (records.empty() || 2 * starts > records.size()) return;
    std::vector<Run> runs;
    runs.reserve(starts);
    for (std::size_t pos = 0; pos < records.size(); ++pos)
        if (!continues(pos)) runs.push_back({records[pos].first, static_cast<std::uint32_t>(pos), records[pos].second});
    // records refers to lines.records, so the count has to be taken before that vector is emptied
    // below.
    lines.packed_lines = records.size();
    lines.runs = std::move(runs);
    lines.records = {};
}

// Finds the first chunk whose last line reaches index, so an index between two chunks belongs to
// the later one. Past all lines it gives the last chunk, and with no chunks 0, which callers must
// not use as a subscript.
std::size_t LineMap::chunk_for(std::uint32_t index) const noexcept {
    const auto at = std::partition_point(chunks_.begin(), chunks_.end(),
                                         [&](const Chunk& chunk) { return chunk.last() < index; });
    const auto chunk = static_cast<std::size_t>(at - chunks_.begin());
    return chunks_.empty() ? 0 : std::min(chunk, chunks_.size() - 1);
}

LineMap::const_iterator LineMap::lower_bound(std::uint32_t index) const noexcept {
    // With this ruled out, the chosen chunk's last line is at or above index, so the position
    // found below is a real record.
    if (chunks_.empty() || chunks_.back().last() < index) return end();
    const std::size_t chunk = chunk_for(index);
    return {this, chunk, chunks_[chunk].lower(index)};
}

LineMap::const_iterator LineMap::upper_bound(std::uint32_t index) const noexcept {
    // Adding one to the largest index would wrap to 0 and return the first record.
    if (index == UINT32_MAX) return end();
    return lower_bound(index + 1);
}

LineMap::const_iterator LineMap::find(std::uint32_t index) const noexcept {
    const const_iterator at = lower_bound(index);
    return at != end() && at->first == index ? at : end();
}

const LineInfo& LineMap::at(std::uint32_t index) const {
    const const_iterator record = find(index);
    if (record == end()) no_record();
    return record->second;
}

LineInfo& LineMap::at(std::uint32_t index) {
    const iterator record = find(index);
    if (record == end()) no_record();
    return record->second;
}

// An index that already has a record keeps its info and comes back with false; insert_or_assign
// builds on that.
std::pair<LineMap::iterator, bool> LineMap::try_emplace(std::uint32_t index, const LineInfo& info) {
    // Records written in index order go on the end, a new chunk when the last
    // is full; the full one is final by then, so it is packed if it can be.
    if (chunks_.empty() || chunks_.back().last() < index) {
        if (chunks_.empty() || chunks_.back().size() >= CHUNK) {
            if (!chunks_.empty()) pack(chunks_.size() - 1);
            chunks_.emplace_back().records.reserve(CHUNK);
        }
        unpack(chunks_.size() - 1);
        chunks_.back().records.emplace_back(index, info);
        ++size_;
        return {{this, chunks_.size() - 1, chunks_.back().records.size() - 1}, true};
    }
    // The index is no higher than the last line here, so the search in this chunk stops at a
    // record and not at its end.
    const std::size_t chunk = chunk_for(index);
    unpack(chunk);
    std::vector<value_type>& records = chunks_[chunk].records;
    auto at = std::lower_bound(records.begin(), records.end(), index, below);
    if (at != records.end() && at->first == index) return {{this, chunk, static_cast<std::size_t>(at - records.begin())}, false};
    const auto pos = static_cast<std::size_t>(at - records.begin());
    records.insert(at, value_type{index, info});
    ++size_;
    // The 513th record splits the chunk: 256 stay and 257 move to a new chunk right behind it.
    if (records.size() <= 2 * CHUNK) return {{this, chunk, pos}, true};
    Chunk upper;
    upper.records.assign(std::make_move_iterator(records.begin() + CHUNK), std::make_move_iterator(records.end()));
    records.resize(CHUNK);
    // Inserting may move the chunks, so records must not be used from here on.
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(upper));
    if (pos < CHUNK) return {{this, chunk, pos}, true};
    // Position 300 before the split is position 44 of the new chunk.
    return {{this, chunk + 1, pos - CHUNK}, true};
}

std::pair<LineMap::iterator, bool> LineMap::insert_or_assign(std::uint32_t index, const LineInfo& info) {
    auto placed = try_emplace(index, info);
    if (!placed.second) placed.first->second = info;
    return placed;
}

// Removes positions from up to, but not including, to. A chunk losing all its lines is dropped
// whole, which keeps empty chunks out and spares the unpacking.
void LineMap::erase_in_chunk(std::size_t chunk, std::size_t from, std::size_t to) {
    size_ -= to - from;
    if (from == 0 && to == chunks_[chunk].size()) {
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
        return;
    }
    unpack(chunk);
    std::vector<value_type>& records = chunks_[chunk].records;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(from), records.begin() + static_cast<std::ptrdiff_t>(to));
}

LineMap::iterator LineMap::erase(const_iterator at) {
    // The line number is taken first, because afterwards the iterator's chunk and position may
    // hold another record or none.
    const std::uint32_t next = at->first;
    erase_in_chunk(at.chunk_, at.pos_, at.pos_ + 1);
    return upper_bound(next);
}

LineMap::iterator LineMap::erase(const_iterator first, const_iterator last) {
    if (first == last) return mutable_at(last);
    // Both ends are remembered as line numbers, since the iterators go stale with the first
    // chunk's share. The end has no line number, hence the separate flag.
    const bool to_end = last == end();
    const std::uint32_t stop = to_end ? 0 : last->first;
    const std::uint32_t start = first->first;
    // A chunk's share at a time: the records from `start` up to `stop` or the chunk's end.
    for (const_iterator at = first; at != end() && (to_end || at->first < stop);
         at = std::as_const(*this).lower_bound(start)) {
        const Chunk& lines = chunks_[at.chunk_];
        erase_in_chunk(at.chunk_, at.pos_, to_end ? lines.size() : lines.lower(stop));
    }
    return to_end ? end() : lower_bound(stop);
}

std::size_t LineMap::erase(std::uint32_t index) {
    const const_iterator at = std::as_const(*this).find(index);
    if (at == end()) return 0;
    erase(at);
    return 1;
}

// Compares record by record, so two maps that split or pack the same lines differently are still
// equal.
bool operator==(const LineMap& a, const LineMap& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace orlith_model::features
