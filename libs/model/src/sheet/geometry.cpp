/*
 * Converts between line numbers and offsets for rows and columns, where only some lines have a
 * record and the others take the default size. The free functions walk the records on each call,
 * while `LineIndex` stores running starts once and answers by binary search. Both rely on the
 * records being in ascending order and on sizes never being negative.
 */
#include "orlith_model/sheet/geometry.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_core/search.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_model::sheet {

namespace {

// The line `lines` past `first`, capped at the last line; `lines` is already floored.
std::uint32_t advance(std::uint64_t first, double lines, std::uint32_t count) noexcept {
    std::uint64_t n = first + orlith_core::num::saturating_cast<std::uint32_t>(lines);
    std::uint64_t last = count == 0 ? 0 : count - 1;
    return static_cast<std::uint32_t>(std::min(n, last));
}

// The line after a run that starts at `first` and `from`, with lines of size d.
std::uint32_t line_in_run(std::uint64_t first, double from, double offset, double d, std::uint32_t count) noexcept {
    // Lines of no size cannot be divided into, so the first line of the run stands for all of
    // them.
    if (d <= 0) return advance(first, 0, count);
    return advance(first, std::floor((offset - from) / d), count);
}

}  // namespace

// NaN, infinite, zero and negative defaults all become 0, so later sums stay finite.
double usable_default(double default_size) noexcept {
    return std::isfinite(default_size) && default_size > 0 ? default_size : 0.0;
}

// Hidden wins over a recorded size; a missing or non-finite size falls back to the default, and a
// negative one becomes 0.
double effective_size(const features::LineInfo* record, double default_size) noexcept {
    double d = usable_default(default_size);
    if (!record) return d;
    if (record->hidden) return 0.0;
    if (!record->size || !std::isfinite(*record->size)) return d;
    return std::max(0.0, static_cast<double>(*record->size));
}

double line_start(const features::LineMap& records, std::uint32_t index, double default_size) noexcept {
    double d = usable_default(default_size);
    double start = static_cast<double>(index) * d;
    for (auto it = records.begin(); it != records.end() && it->first < index; ++it)
        start += effective_size(&it->second, d) - d;
    return start;
}

std::uint32_t line_at(const features::LineMap& records, std::uint32_t count, double offset,
                      double default_size) noexcept {
    if (!(offset > 0)) return 0;
    double d = usable_default(default_size);
    double run_start = 0;
    std::uint64_t next = 0;
    for (const auto& [i, record] : records) {
        double lead = run_start + static_cast<double>(i - next) * d;
        if (lead > offset) return line_in_run(next, run_start, offset, d, count);
        double trail = lead + effective_size(&record, d);
        if (trail > offset) return advance(i, 0, count);
        run_start = trail;
        // Widened first, so the step past the highest line number cannot wrap.
        next = std::uint64_t{i} + 1;
    }
    return line_in_run(next, run_start, offset, d, count);
}

// The index copies what it needs, so it does not follow later changes to the records.
LineIndex::LineIndex(const features::LineMap& records, std::uint32_t count, float default_size)
    : default_size_(usable_default(default_size)), count_(count) {
    entries_.reserve(records.size());
    double sum = 0;
    std::uint64_t next = 0;
    for (const auto& [i, record] : records) {
        double start = sum + static_cast<double>(i - next) * default_size_;
        double size = effective_size(&record, default_size_);
        entries_.push_back(Entry{i, start, size});
        sum = start + size;
        next = std::uint64_t{i} + 1;
    }
}

double LineIndex::start_of(std::uint32_t index) const noexcept {
    const std::size_t after =
        orlith_core::search::partition_point(entries_, [index](const Entry& e) { return e.index <= index; });
    if (after == 0) return static_cast<double>(index) * default_size_;
    const Entry& p = entries_[after - 1];
    if (p.index == index) return p.start;
    // Lines between the last record and this one have the default size; the record's own line is
    // already in `p.size`, hence the - 1.
    return p.start + p.size + static_cast<double>(index - p.index - 1) * default_size_;
}

std::uint32_t LineIndex::line_at(double offset) const noexcept {
    if (!(offset > 0)) return 0;
    const std::size_t after =
        orlith_core::search::partition_point(entries_, [offset](const Entry& e) { return e.start <= offset; });
    std::uint64_t base = 0;
    double from = 0;
    if (after != 0) {
        // When hidden lines share a start, this is the last entry at that offset, so the search
        // moves past them.
        const Entry& p = entries_[after - 1];
        double trail = p.start + p.size;
        if (offset < trail) return advance(p.index, 0, count_);
        base = std::uint64_t{p.index} + 1;
        from = trail;
    }
    return line_in_run(base, from, offset, default_size_, count_);
}

float Sheet::row_height(std::uint32_t row) const noexcept {
    auto it = rows->find(row);
    return static_cast<float>(effective_size(it == rows->end() ? nullptr : &it->second, default_row_height));
}

float Sheet::col_width(std::uint32_t col) const noexcept {
    auto it = cols->find(col);
    return static_cast<float>(effective_size(it == cols->end() ? nullptr : &it->second, default_col_width));
}

double Sheet::row_top(std::uint32_t row) const noexcept { return line_start(*rows, row, default_row_height); }

double Sheet::col_left(std::uint32_t col) const noexcept { return line_start(*cols, col, default_col_width); }

}  // namespace orlith_model::sheet
