#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace orlith_core::addr {

// Sheet limits, as zero-based indexes. The A1 readers enforce them; the types do not.
inline constexpr std::uint32_t MAX_ROW = 1048575;
inline constexpr std::uint32_t MAX_COL = 16383;

struct RangeRef;

// A cell by zero-based row and column. Ordered row-major.
struct CellRef {
    std::uint32_t row = 0;
    std::uint32_t col = 0;

    // Exactly one A1 cell ("$B$3", "b3"); nothing is trimmed and the $ marks are dropped.
    static std::optional<CellRef> parse(std::string_view text) noexcept;
    // "B3": no $, no limit.
    std::string a1() const;

    friend constexpr auto operator<=>(const CellRef&, const CellRef&) = default;
};

// Upper-case column letters in bijective base 26: 0 is A, 701 ZZ, 16384 XFE.
std::string col_to_letters(std::uint32_t col);

// The A1 cell at the very start of a text, and what follows it.
struct A1Prefix {
    std::uint32_t col = 0;
    std::uint32_t row = 0;
    bool col_absolute = false;
    bool row_absolute = false;
    std::string_view rest;
};

// Reads "$B$3x" as column 1, row 2, both absolute, rest "x". Looks at each byte once.
std::optional<A1Prefix> parse_a1_prefix(std::string_view text) noexcept;

// 1 to 3 letters in either case naming a sheet column ("xfd"), as its index.
std::optional<std::uint32_t> parse_col_letters(std::string_view letters) noexcept;
// A whole-row number: ASCII digits after at most one "+", 1 to 1048576, as its index.
std::optional<std::uint32_t> parse_row_number(std::string_view text) noexcept;

// The cells of a range, row by row, left to right; lazy and allocation-free.
// Positions are 64-bit so a range reaching index 4294967295 still ends.
class CellIter {
public:
    class iterator {
    public:
        using value_type = CellRef;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        iterator() = default;
        CellRef operator*() const noexcept {
            return CellRef{static_cast<std::uint32_t>(row_), static_cast<std::uint32_t>(col_)};
        }
        iterator& operator++() noexcept {
            if (++col_ > last_col_) {
                col_ = first_col_;
                ++row_;
            }
            return *this;
        }
        iterator operator++(int) noexcept {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) noexcept {
            return a.row_ == b.row_ && a.col_ == b.col_;
        }

    private:
        friend class CellIter;
        iterator(std::uint64_t row, std::uint64_t col, std::uint64_t first_col, std::uint64_t last_col) noexcept
            : row_(row), col_(col), first_col_(first_col), last_col_(last_col) {}
        std::uint64_t row_ = 0;
        std::uint64_t col_ = 0;
        std::uint64_t first_col_ = 0;
        std::uint64_t last_col_ = 0;
    };

    CellIter() = default;
    explicit CellIter(const RangeRef& range) noexcept;

    iterator begin() const noexcept { return iterator(row_, col_, first_col_, last_col_); }
    iterator end() const noexcept { return iterator(end_row_, first_col_, first_col_, last_col_); }
    bool empty() const noexcept { return row_ == end_row_; }
    // The first cell; the range must not be empty.
    CellRef front() const noexcept { return *begin(); }

    // The cells from the n-th onwards (0 is the first); empty when n reaches past the end.
    CellIter skip(std::uint64_t n) const noexcept;

private:
    std::uint64_t row_ = 0;
    std::uint64_t col_ = 0;
    std::uint64_t end_row_ = 0;  // one past the last row; row_ == end_row_ means done
    std::uint64_t first_col_ = 0;
    std::uint64_t last_col_ = 0;
};

// A rectangle by its top-left and bottom-right corners, both inclusive.
struct RangeRef {
    CellRef start;
    CellRef end;

    // A cell, two cells, whole columns ("$$A:C") or whole rows ("+1:3"), trimmed of
    // white space and normalised so start is top-left.
    static std::optional<RangeRef> parse(std::string_view text) noexcept;
    // "A1:B2", "A1", "A:C" or "1:3"; corners written as they stand.
    std::string a1() const;
    CellIter iter() const noexcept { return CellIter(*this); }

    friend constexpr auto operator<=>(const RangeRef&, const RangeRef&) = default;
};

}  // namespace orlith_core::addr

template <>
struct std::hash<orlith_core::addr::CellRef> {
    std::size_t operator()(const orlith_core::addr::CellRef& c) const noexcept;
};

template <>
struct std::hash<orlith_core::addr::RangeRef> {
    std::size_t operator()(const orlith_core::addr::RangeRef& r) const noexcept;
};
