#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/features/pivot.h"
#include "orlith_xlsx/pivot/cache_read.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/xml/el.h"

// How a table definition's field and item indexes read against its cache.
namespace orlith_xlsx::pivot {

// The source column a cache field stands for, with the date grouping it adds.
struct FieldRef {
    std::string_view name;
    orlith_model::features::PivotDateGroup date_group = orlith_model::features::PivotDateGroup::None;
};

// None for an index past the fields and, with a warning, for calculated fields and
// groups the model cannot express.
std::optional<FieldRef> field_ref(ReadReport& report, const CacheIn& cache, std::uint64_t index);

struct PivotItem {
    std::optional<std::string_view> label;  // none when x is absent or past the labels
    bool hidden = false;
    bool collapsed = false;
};

// The data items of a pivotField element (none when it is null); total and blank
// items are left out.
std::vector<PivotItem> items_of(const xml::El* pivot_field, const ItemLabels& labels);

}  // namespace orlith_xlsx::pivot
