#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// VLOOKUP, HLOOKUP, LOOKUP, MATCH, XLOOKUP, XMATCH, INDEX, ROWS, COLUMNS,
// TRANSPOSE and ADDRESS, with the searches they share. A search runs over a list
// of values; positions count from 0.
namespace orlith_functions::lookup_family {

using orlith_core::value::Array;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// The family's descriptors, in table order.
std::span<const FnSpec> specs();

// Row r (all columns) or column c (all rows) of an array as a list; cells
// missing from a malformed array read as blanks.
std::vector<Value> row(const Array& array, std::size_t r);
std::vector<Value> column(const Array& array, std::size_t c);

// What a search runs over: a list of values, or a row or column of an array read
// in place, so a lookup into a large table copies nothing. Cells missing from a
// malformed array read as blanks.
class Line {
public:
    Line(std::span<const Value> values) noexcept : list_(values), size_(values.size()) {}
    Line(const std::vector<Value>& values) noexcept : Line(std::span<const Value>(values)) {}
    static Line row(const Array& array, std::size_t r) noexcept { return Line(array, r, true, array.cols); }
    static Line column(const Array& array, std::size_t c) noexcept { return Line(array, c, false, array.rows); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const Value& operator[](std::size_t i) const noexcept {
        if (!array_) return list_[i];
        const Value* v = across_ ? array_->at(fixed_, i) : array_->at(i, fixed_);
        return v ? *v : BLANK;
    }

private:
    static const Value BLANK;

    Line(const Array& array, std::size_t fixed, bool across, std::size_t size) noexcept
        : array_(&array), fixed_(fixed), across_(across), size_(size) {}

    std::span<const Value> list_;
    const Array* array_ = nullptr;  // null for a list
    std::size_t fixed_ = 0;         // the row (across) or column read
    bool across_ = false;
    std::size_t size_ = 0;
};

// The first value equal to the key by lookup_equal, with wildcards when the key
// is text holding any.
std::optional<std::size_t> find_exact(const Value& key, const Line& values);

// Approximate binary search among the values of the key's type: on ascending
// data the last of the largest values not above the key, on descending data the
// last of the smallest not below it. Unsorted data gives whatever it lands on.
std::optional<std::size_t> bsearch_last(const Value& key, const Line& values, bool descending);

// Partition points by the value order: the count of leading values <= key
// (>= when descending), and of values < key (> when descending). A blank
// always fails the test.
std::size_t bsearch_upto(const Value& key, const Line& values, bool descending);
std::size_t bsearch_first(const Value& key, const Line& values, bool descending);

// The search of XLOOKUP and XMATCH. Match mode: 0 exact, -1 exact or next
// smaller, 1 exact or next larger, 2 wildcard. Search mode: 1 first to last,
// -1 last to first, 2 binary ascending, -2 binary descending. A mode out of
// range is #VALUE!.
ErrorOr<std::optional<std::size_t>> xsearch(const Value& key, const Line& values,
                                            std::int64_t match_mode, std::int64_t search_mode);

// The body of VLOOKUP (vertical) and HLOOKUP; an exact search asks ctx for an index.
ErrorOr<Value> vh_lookup(std::span<const Arg> args, bool vertical, Ctx& ctx);

// A sheet name as a reference writes it: plain names and "[Book]Sheet" as they
// are, anything else between apostrophes with inner apostrophes doubled.
std::string quote_sheet(std::string_view name);

}  // namespace orlith_functions::lookup_family
