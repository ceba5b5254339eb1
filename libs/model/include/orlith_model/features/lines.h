#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "orlith_model/style/table.h"

namespace orlith_model::features {

// A row or column that differs from the sheet's defaults. The default record
// means the same as no record.
struct LineInfo {
    std::optional<float> size;  // pixels at 100% zoom; absent: the sheet's default
    bool hidden = false;        // the size stays stored for when the line shows again
    std::uint8_t outline = 0;   // group level, 0 for none
    bool collapsed = false;     // the summary line after a collapsed group
    std::optional<style::StyleId> style;
    bool custom = false;  // the size was set, not fitted
    // The size as a read package wrote it (characters or points), written again while
    // `size` is still what it reads as; a note for the writer, so records compare without it.
    std::optional<double> file_size;

    // Sizes compare as floats: NaN equals nothing, 0 equals -0.
    bool operator==(const LineInfo& other) const noexcept {
        return size == other.size && hidden == other.hidden && outline == other.outline &&
               collapsed == other.collapsed && style == other.style && custom == other.custom;
    }
};

// Line records by zero-based row or column index, in ascending index order,
// read and written like a std::map. The records lie side by side in chunks of
// a few hundred; a full chunk of equal neighbours (a filter's hidden rows, a
// block of one height) is packed into runs, so a filter hiding most of a
// million rows costs a few thousand small allocations and a record written
// anywhere moves at most one chunk's. Reading through a const map yields
// (index, const LineInfo&) pairs by value; a writable iterator, a lookup
// through a writable map or any write unpacks the chunk it lands in. Iterators
// but end() stay valid until the next write; references to records do not
// survive a lookup through a writable map either.
class LineMap {
public:
    using key_type = std::uint32_t;
    using mapped_type = LineInfo;
    using value_type = std::pair<std::uint32_t, LineInfo>;
    // What reading a record through a const map gives.
    using const_reference = std::pair<std::uint32_t, const LineInfo&>;

private:
    // The chunk an end iterator names, so that end() stays the same through writes.
    static constexpr std::size_t END = SIZE_MAX;

    // Lines `first` onwards, up to the next run's `pos`, all equal to `info`.
    struct Run {
        std::uint32_t first;
        std::uint32_t pos;  // of its first line within the chunk
        LineInfo info;
    };

    // One record a line, or runs while packed. Positions count lines either way.
    struct Chunk {
        std::vector<value_type> records;
        std::vector<Run> runs;
        std::size_t packed_lines = 0;

        bool packed() const noexcept { return !runs.empty(); }
        std::size_t size() const noexcept { return packed() ? packed_lines : records.size(); }
        std::uint32_t last() const noexcept;
        // The position of the first line not below `index`.
        std::size_t lower(std::uint32_t index) const noexcept;
        const_reference line(std::size_t pos) const noexcept;
    };

    // For a const iterator's operator->.
    struct Arrow {
        const_reference line;
        const const_reference* operator->() const noexcept { return &line; }
    };

    template <bool Const>
    class Iter {
        using Map = std::conditional_t<Const, const LineMap, LineMap>;

    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = LineMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, Arrow, value_type*>;
        using reference = std::conditional_t<Const, const_reference, value_type&>;

        Iter() = default;
        Iter(Map* map, std::size_t chunk, std::size_t pos) noexcept(Const) : map_(map), chunk_(chunk), pos_(pos) {
            if constexpr (!Const) map_->unpack(chunk_);
        }
        // A writable iterator reads as a read-only one.
        operator Iter<true>() const noexcept
            requires(!Const)
        {
            return {map_, chunk_, pos_};
        }

        reference operator*() const noexcept {
            if constexpr (Const)
                return map_->chunks_[chunk_].line(pos_);
            else
                return map_->chunks_[chunk_].records[pos_];
        }
        pointer operator->() const noexcept {
            if constexpr (Const)
                return Arrow{**this};
            else
                return &**this;
        }
        Iter& operator++() noexcept(Const) {
            if (++pos_ == map_->chunks_[chunk_].size()) {
                chunk_ = chunk_ + 1 == map_->chunks_.size() ? END : chunk_ + 1;
                pos_ = 0;
                if constexpr (!Const) map_->unpack(chunk_);
            }
            return *this;
        }
        Iter operator++(int) noexcept(Const) {
            Iter was = *this;
            ++*this;
            return was;
        }
        Iter& operator--() noexcept(Const) {
            if (chunk_ == END) chunk_ = map_->chunks_.size();
            if (pos_ == 0) {
                pos_ = map_->chunks_[--chunk_].size();
                if constexpr (!Const) map_->unpack(chunk_);
            }
            --pos_;
            return *this;
        }
        Iter operator--(int) noexcept(Const) {
            Iter was = *this;
            --*this;
            return was;
        }
        friend bool operator==(const Iter& a, const Iter& b) noexcept { return a.chunk_ == b.chunk_ && a.pos_ == b.pos_; }

    private:
        friend class LineMap;
        Map* map_ = nullptr;
        std::size_t chunk_ = 0;
        std::size_t pos_ = 0;
    };

public:
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    LineMap() = default;
    LineMap(std::initializer_list<value_type> records) : LineMap(records.begin(), records.end()) {}
    // Records in any order; of repeated indexes, the last one given holds.
    template <class It>
    LineMap(It first, It last) {
        for (; first != last; ++first) insert_or_assign(first->first, first->second);
    }

    iterator begin() { return {this, empty() ? END : 0, 0}; }
    iterator end() noexcept { return {this, END, 0}; }
    const_iterator begin() const noexcept { return {this, empty() ? END : 0, 0}; }
    const_iterator end() const noexcept { return {this, END, 0}; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    auto rbegin() noexcept { return std::reverse_iterator(end()); }
    auto rend() { return std::reverse_iterator(begin()); }
    auto rbegin() const noexcept { return std::reverse_iterator(end()); }
    auto rend() const noexcept { return std::reverse_iterator(begin()); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    void clear() noexcept {
        chunks_.clear();
        size_ = 0;
    }

    iterator lower_bound(std::uint32_t index) { return mutable_at(std::as_const(*this).lower_bound(index)); }
    const_iterator lower_bound(std::uint32_t index) const noexcept;
    iterator upper_bound(std::uint32_t index) { return mutable_at(std::as_const(*this).upper_bound(index)); }
    const_iterator upper_bound(std::uint32_t index) const noexcept;
    iterator find(std::uint32_t index) { return mutable_at(std::as_const(*this).find(index)); }
    const_iterator find(std::uint32_t index) const noexcept;
    bool contains(std::uint32_t index) const noexcept { return find(index) != end(); }
    // The record at `index`; throws std::out_of_range when absent.
    const LineInfo& at(std::uint32_t index) const;
    LineInfo& at(std::uint32_t index);
    std::size_t count(std::uint32_t index) const noexcept { return contains(index) ? 1 : 0; }

    // The record at `index`, added as the default one when absent.
    LineInfo& operator[](std::uint32_t index) { return try_emplace(index).first->second; }
    // Adds the record unless one is held at `index`; true when added.
    std::pair<iterator, bool> try_emplace(std::uint32_t index, const LineInfo& info = {});
    std::pair<iterator, bool> emplace(std::uint32_t index, const LineInfo& info) { return try_emplace(index, info); }
    std::pair<iterator, bool> insert(const value_type& record) { return try_emplace(record.first, record.second); }
    // The hint is not needed: adding after the last record is always quick.
    iterator emplace_hint(const_iterator, std::uint32_t index, const LineInfo& info) {
        return try_emplace(index, info).first;
    }
    iterator emplace_hint(const_iterator, const value_type& record) { return try_emplace(record.first, record.second).first; }
    iterator emplace_hint(const_iterator, const const_reference& record) {
        return try_emplace(record.first, record.second).first;
    }
    std::pair<iterator, bool> insert_or_assign(std::uint32_t index, const LineInfo& info);

    // Each returns the record after the ones removed.
    iterator erase(const_iterator at);
    iterator erase(const_iterator first, const_iterator last);
    std::size_t erase(std::uint32_t index);

    friend bool operator==(const LineMap& a, const LineMap& b) noexcept;

private:
    // The chunk whose range would hold `index`: the first whose last record is
    // not below it, or the last chunk.
    std::size_t chunk_for(std::uint32_t index) const noexcept;
    iterator mutable_at(const_iterator at) { return {this, at.chunk_, at.pos_}; }
    // Back to one record a line, keeping every position; nothing for END.
    void unpack(std::size_t chunk);
    // Into runs, when that at least halves the records.
    void pack(std::size_t chunk);
    // Removes the lines of chunk `chunk` from `from` to `to`, dropping the chunk when emptied.
    void erase_in_chunk(std::size_t chunk, std::size_t from, std::size_t to);

    std::vector<Chunk> chunks_;  // none empty
    std::size_t size_ = 0;
};

}  // namespace orlith_model::features
