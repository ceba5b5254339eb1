#pragma once

#include <cstdint>
#include <vector>

#include "orlith_model/features/lines.h"

namespace orlith_model::sheet {

// Sizes and offsets are pixels at 100% zoom; offsets are measured from the
// leading edge of line 0. Negative sizes count as 0 and non-finite ones as
// the default, and a default that is negative or not finite counts as 0, so
// every function here and on the sheet agrees and starts never decrease.

// The default size as every offset computation uses it.
double usable_default(double default_size) noexcept;
// The pixels a line covers: 0 when hidden, else its own size, else the default.
double effective_size(const features::LineInfo* record, double default_size) noexcept;
// The offset of a line's leading edge; `index` may be the line count.
double line_start(const features::LineMap& records, std::uint32_t index, double default_size) noexcept;
// The line containing the offset: 0 at or below 0, the last line past the end.
std::uint32_t line_at(const features::LineMap& records, std::uint32_t count, double offset,
                      double default_size) noexcept;

// A snapshot of one axis's geometry for many lookups: one entry per record,
// binary-searched. Later changes to the records do not reach it.
class LineIndex {
public:
    struct Entry {
        std::uint32_t index = 0;
        double start = 0;
        double size = 0;
    };

    LineIndex(const features::LineMap& records, std::uint32_t count, float default_size);

    double start_of(std::uint32_t index) const noexcept;
    std::uint32_t line_at(double offset) const noexcept;

    const std::vector<Entry>& entries() const noexcept { return entries_; }
    double default_size() const noexcept { return default_size_; }
    std::uint32_t count() const noexcept { return count_; }

private:
    std::vector<Entry> entries_;
    double default_size_ = 0;
    std::uint32_t count_ = 0;
};

}  // namespace orlith_model::sheet
