#include "array_cover.h"

#include <algorithm>
#include <iterator>

namespace orlith_xlsx::sheet_read {

namespace {

constexpr std::uint32_t ROWS = 1u << 20;  // the sheet's rows, a power of two

void merge_into(std::map<std::uint32_t, std::uint32_t>& cols, std::uint32_t first, std::uint32_t last) {
    auto it = cols.upper_bound(first);
    if (it != cols.begin() && std::prev(it)->second + 1 >= first) --it;
    while (it != cols.end() && it->first <= last + 1) {
        first = std::min(first, it->first);
        last = std::max(last, it->second);
        it = cols.erase(it);
    }
    cols.emplace(first, last);
}

bool holds(const std::map<std::uint32_t, std::uint32_t>& cols, std::uint32_t col) {
    auto it = cols.upper_bound(col);
    return it != cols.begin() && std::prev(it)->second >= col;
}

}  // namespace

void ArrayCover::add(const orlith_core::addr::RangeRef& range) {
    using orlith_core::addr::MAX_COL;
    using orlith_core::addr::MAX_ROW;
    const std::uint32_t top = std::min(range.start.row, MAX_ROW);
    const std::uint32_t bottom = std::min(range.end.row, MAX_ROW);
    const std::uint32_t left = std::min(range.start.col, MAX_COL);
    const std::uint32_t right = std::min(range.end.col, MAX_COL);
    if (top > bottom || left > right) return;
    // The range without its top-left cell: the rest of the top row, then the rows below.
    if (left < right) add_rows(top, top, left + 1, right);
    if (top < bottom) add_rows(top + 1, bottom, left, right);
    if (!any_) {
        bounds_ = {{top, left}, {bottom, right}};
        any_ = true;
    } else {
        bounds_.start = {std::min(bounds_.start.row, top), std::min(bounds_.start.col, left)};
        bounds_.end = {std::max(bounds_.end.row, bottom), std::max(bounds_.end.col, right)};
    }
}

void ArrayCover::add_rows(std::uint32_t top, std::uint32_t bottom, std::uint32_t first_col, std::uint32_t last_col) {
    // The canonical nodes of rows top … bottom, walked without recursion.
    struct Span {
        std::uint32_t node, lo, hi;
    };
    Span stack[64];
    int depth = 0;
    stack[depth++] = {1, 0, ROWS - 1};
    while (depth > 0) {
        const Span s = stack[--depth];
        if (s.hi < top || s.lo > bottom) continue;
        if (top <= s.lo && s.hi <= bottom) {
            merge_into(nodes_[s.node], first_col, last_col);
            continue;
        }
        const std::uint32_t mid = s.lo + (s.hi - s.lo) / 2;
        stack[depth++] = {s.node * 2, s.lo, mid};
        stack[depth++] = {s.node * 2 + 1, mid + 1, s.hi};
    }
}

bool ArrayCover::covers(std::uint32_t row, std::uint32_t col) const {
    if (!any_ || row < bounds_.start.row || row > bounds_.end.row || col < bounds_.start.col || col > bounds_.end.col)
        return false;
    std::uint32_t node = 1, lo = 0, hi = ROWS - 1;
    while (true) {
        if (const auto it = nodes_.find(node); it != nodes_.end() && holds(it->second, col)) return true;
        if (lo == hi) return false;
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (row <= mid) {
            node = node * 2;
            hi = mid;
        } else {
            node = node * 2 + 1;
            lo = mid + 1;
        }
    }
}

}  // namespace orlith_xlsx::sheet_read
