/*
 * Lists the distinct item labels of one source column, sorted by cmp_items and cut to `limit`.
 * Interning the rows' values removes the repeats before the sort.
 */
#include <algorithm>
#include <numeric>

#include "orlith_engine/pivot/items.h"
#include "orlith_engine/pivot/source.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::pivot {
namespace {

// Distinct items gathered before the list is cut.
constexpr std::size_t GATHER_LIMIT = 100'000;

}  // namespace

std::vector<std::string> distinct_labels(const Workbook& wb, const Source& source, std::size_t column,
                                         PivotDateGroup group, std::size_t limit) {
    const std::string_view code = column < source.formats.size() ? std::string_view(source.formats[column]) : "General";
    FieldItems field;
    // A column outside the source runs no rows and so gives an empty list.
    for (std::size_t r = 0; column < source.width() && r < source.row_count(); ++r) {
        field.intern(wb.date_system, source.row(r)[column], group, code, r);
        // Rows after the cut are never read, so labels found only there are missing even when
        // `limit` is larger.
        if (field.items.size() > GATHER_LIMIT) break;
    }
    // Indexes are sorted instead of items; items that compare equal keep the order in which they
    // were first seen.
    std::vector<std::uint32_t> order(field.items.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return cmp_items(field.items[a], field.items[b]) < 0;
    });
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < order.size() && i < limit; ++i)
        labels.push_back(std::move(field.items[order[i]].label));
    return labels;
}

}  // namespace orlith_engine::pivot
