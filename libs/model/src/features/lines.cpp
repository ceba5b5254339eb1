#include "orlith_model/features/lines.h"

#include <algorithm>
#include <stdexcept>

namespace orlith_model::features {

namespace {

// Records appended in order fill a chunk to this many; a chunk written into
// past twice as many splits in two.
constexpr std::size_t CHUNK = 256;

bool below(const LineMap::value_type& record, std::uint32_t index) noexcept { return record.first < index; }

}  // namespace

std::size_t LineMap::chunk_for(std::uint32_t index) const noexcept {
    const auto at = std::partition_point(chunks_.begin(), chunks_.end(),
                                         [&](const Chunk& chunk) { return chunk.back().first < index; });
    const auto chunk = static_cast<std::size_t>(at - chunks_.begin());
    return chunks_.empty() ? 0 : std::min(chunk, chunks_.size() - 1);
}

LineMap::const_iterator LineMap::lower_bound(std::uint32_t index) const noexcept {
    if (chunks_.empty() || chunks_.back().back().first < index) return end();
    const std::size_t chunk = chunk_for(index);
    const Chunk& records = chunks_[chunk];
    const auto at = std::lower_bound(records.begin(), records.end(), index, below);
    return {this, chunk, static_cast<std::size_t>(at - records.begin())};
}

LineMap::const_iterator LineMap::upper_bound(std::uint32_t index) const noexcept {
    if (index == UINT32_MAX) return end();
    return lower_bound(index + 1);
}

LineMap::const_iterator LineMap::find(std::uint32_t index) const noexcept {
    const const_iterator at = lower_bound(index);
    return at != end() && at->first == index ? at : end();
}

const LineInfo& LineMap::at(std::uint32_t index) const {
    const const_iterator record = find(index);
    if (record == end()) throw std::out_of_range("no record for the line");
    return record->second;
}

std::pair<LineMap::iterator, bool> LineMap::try_emplace(std::uint32_t index, const LineInfo& info) {
    // Records written in index order go on the end, a new chunk when the last is full.
    if (chunks_.empty() || chunks_.back().back().first < index) {
        if (chunks_.empty() || chunks_.back().size() >= CHUNK) chunks_.emplace_back().reserve(CHUNK);
        chunks_.back().emplace_back(index, info);
        ++size_;
        return {{this, chunks_.size() - 1, chunks_.back().size() - 1}, true};
    }
    const std::size_t chunk = chunk_for(index);
    Chunk& records = chunks_[chunk];
    auto at = std::lower_bound(records.begin(), records.end(), index, below);
    if (at != records.end() && at->first == index) return {{this, chunk, static_cast<std::size_t>(at - records.begin())}, false};
    const auto pos = static_cast<std::size_t>(at - records.begin());
    records.insert(at, value_type{index, info});
    ++size_;
    if (records.size() <= 2 * CHUNK) return {{this, chunk, pos}, true};
    Chunk upper(std::make_move_iterator(records.begin() + CHUNK), std::make_move_iterator(records.end()));
    records.resize(CHUNK);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(upper));
    if (pos < CHUNK) return {{this, chunk, pos}, true};
    return {{this, chunk + 1, pos - CHUNK}, true};
}

std::pair<LineMap::iterator, bool> LineMap::insert_or_assign(std::uint32_t index, const LineInfo& info) {
    auto placed = try_emplace(index, info);
    if (!placed.second) placed.first->second = info;
    return placed;
}

void LineMap::erase_in_chunk(std::size_t chunk, std::size_t from, std::size_t to) {
    Chunk& records = chunks_[chunk];
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(from), records.begin() + static_cast<std::ptrdiff_t>(to));
    size_ -= to - from;
    if (records.empty()) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
}

LineMap::iterator LineMap::erase(const_iterator at) {
    const std::uint32_t next = at->first;
    erase_in_chunk(at.chunk_, at.pos_, at.pos_ + 1);
    return upper_bound(next);
}

LineMap::iterator LineMap::erase(const_iterator first, const_iterator last) {
    if (first == last) return mutable_at(last);
    const bool to_end = last == end();
    const std::uint32_t stop = to_end ? 0 : last->first;
    const std::uint32_t start = first->first;
    // A chunk's share at a time: the records from `start` up to `stop` or the chunk's end.
    for (const_iterator at = first; at != end() && (to_end || at->first < stop); at = lower_bound(start)) {
        const Chunk& records = chunks_[at.chunk_];
        const auto until = to_end ? records.end() : std::lower_bound(records.begin(), records.end(), stop, below);
        erase_in_chunk(at.chunk_, at.pos_, static_cast<std::size_t>(until - records.begin()));
    }
    return to_end ? end() : lower_bound(stop);
}

std::size_t LineMap::erase(std::uint32_t index) {
    const const_iterator at = find(index);
    if (at == end()) return 0;
    erase(at);
    return 1;
}

bool operator==(const LineMap& a, const LineMap& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace orlith_model::features
