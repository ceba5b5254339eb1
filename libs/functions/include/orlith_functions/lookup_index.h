#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "orlith_core/value.h"

// Hash indexes that answer exact-match lookups and equality criteria over a large
// range with one probe, giving what the scans give. The caller keeps them (a
// recalculation keeps one per range while the range is unchanged); a function
// asks through LookupIndex and scans when it is handed none.
namespace orlith_functions {

namespace lookup_family {
class Line;
}
namespace criteria {
class Criterion;
}

// Positions of indexed cells sorted by their values' 64-bit hash, then by
// position, with a directory by the hash's top bits: 8 bytes of hash and 4 of
// position per cell, half a byte of directory. The builds check that the cells
// under one hash are all equal, so a hash stands for one class of equal values.
class HashedPositions {
public:
    struct Entry {
        std::uint64_t hash = 0;
        std::uint32_t position = 0;
        std::uint8_t kind = 0;  // for the build's check only
    };

    // Sorts the entries by hash, then position, and keeps their hashes and positions.
    explicit HashedPositions(std::vector<Entry>& entries);
    // Whether the sorted entries under each hash are all alike by `same(first, other)`.
    template <typename Same>
    static bool runs_alike(const std::vector<Entry>& sorted, Same same) {
        for (std::size_t i = 0; i < sorted.size();) {
            std::size_t j = i + 1;
            for (; j < sorted.size() && sorted[j].hash == sorted[i].hash; ++j)
                if (!same(sorted[i], sorted[j])) return false;
            i = j;
        }
        return true;
    }
    // The positions under the hash, ascending; empty when none.
    std::span<const std::uint32_t> find(std::uint64_t hash) const noexcept;
    std::size_t bytes() const noexcept;

private:
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> positions_;
    std::vector<std::uint32_t> starts_;  // by the hash's top bits, then the end
    unsigned shift_ = 63;
};

// The first and last position of each class of a line's values under the
// equality of exact lookups (numbers to 15 significant digits, −0 = 0, texts
// ignoring case by the full lower-case mapping, booleans apart; blanks and
// errors never match a key).
class LineIndex {
public:
    struct Span {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };

    // Null when a value cannot be indexed (a NaN) or two unequal values share a hash.
    static std::shared_ptr<const LineIndex> build(const lookup_family::Line& line);

    // Where values equal to the key lie in `line`, the one the index was built
    // from; the key is a number, text or boolean, a text taken literally.
    std::optional<Span> find(const orlith_core::value::Value& key, const lookup_family::Line& line) const;
    std::size_t bytes() const noexcept;

private:
    explicit LineIndex(std::vector<HashedPositions::Entry>& entries) : cells_(entries) {}

    HashedPositions cells_;
    // A NaN key equals every number: the first and last number of the line.
    std::optional<Span> numbers_;
};

// The positions (row-major) of each class of a range's cells under the
// equality of criteria: a number criterion meets numbers and texts that read as
// the same number, a text criterion texts equal character by character after the
// one-character lower-casing of patterns, TRUE and FALSE booleans.
class CriteriaIndex {
public:
    static std::shared_ptr<const CriteriaIndex> build(const orlith_core::value::Array& range);

    // The positions, ascending, of the cells of `range` (the one the index was
    // built from) the criterion meets; none when the criterion is not a plain
    // equality to a number, boolean or text without wildcards.
    std::optional<std::span<const std::uint32_t>> matches(const criteria::Criterion& criterion,
                                                          const orlith_core::value::Array& range) const;
    std::size_t bytes() const noexcept;

private:
    explicit CriteriaIndex(std::vector<HashedPositions::Entry>& entries) : cells_(entries) {}

    // A text reading as a number is there under its text and under its number.
    HashedPositions cells_;
};

// What a function asks of its caller for the indexes of an argument's cells. A
// caller hands one over only for cells that are final and unchanged since the
// index was built, and only when a scan would be long; otherwise null.
class LookupIndex {
public:
    virtual ~LookupIndex() = default;
    // The index of row (across) or column `fixed` of argument `arg`, read as `array`.
    virtual const LineIndex* line_index(std::size_t arg, const orlith_core::value::Array& array, bool across,
                                        std::size_t fixed) = 0;
    // The index of all cells of argument `arg`, read as `range`.
    virtual const CriteriaIndex* criteria_index(std::size_t arg, const orlith_core::value::Array& range) = 0;
};

}  // namespace orlith_functions
