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

// Classes of equal values by 64-bit hash, each numbered in first-met order. Two
// values are put in one class only when the caller's equality holds between them;
// a hash shared by unequal values makes the build fail rather than merge them.
class HashClasses {
public:
    static constexpr std::uint32_t NONE = UINT32_MAX;

    explicit HashClasses(std::size_t expected);
    // The class of the hash, or NONE.
    std::uint32_t find(std::uint64_t hash) const noexcept;
    // The class of the hash, added when new (then `added` is set).
    std::uint32_t insert(std::uint64_t hash, bool& added);
    std::uint32_t size() const noexcept { return count_; }
    std::size_t bytes() const noexcept { return hashes_.capacity() * 12; }

private:
    std::vector<std::uint64_t> hashes_;  // 0 for an empty slot
    std::vector<std::uint32_t> classes_;
    std::uint32_t count_ = 0;
    std::size_t mask_ = 0;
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
    explicit LineIndex(std::size_t expected) : classes_(expected) {}

    HashClasses classes_;
    std::vector<Span> spans_;  // by class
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

    // The positions, ascending, of the cells the criterion meets; none when the
    // criterion is not a plain equality to a number, boolean or text without
    // wildcards.
    // `range` is the one the index was built from.
    std::optional<std::span<const std::uint32_t>> matches(const criteria::Criterion& criterion,
                                                          const orlith_core::value::Array& range) const;
    std::size_t bytes() const noexcept;

private:
    explicit CriteriaIndex(std::size_t expected) : classes_(expected) {}

    enum class Kind : std::uint8_t { Number, Text, Bool };
    struct Class {
        Kind kind;
        std::uint32_t text;  // Text: the position of a cell of the class
        double number;       // Number: the normal number; Bool: 0 or 1
    };

    HashClasses classes_;
    std::vector<Class> kinds_;              // by class
    std::vector<std::uint32_t> starts_;     // by class, then the end
    std::vector<std::uint32_t> positions_;  // grouped by class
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
