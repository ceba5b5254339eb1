#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_model/features/pivot.h"
#include "orlith_xlsx/pivot/item_labels.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

// What a pivot table needs of its cache definition: the source and the cache fields.
namespace orlith_xlsx::pivot {

struct FieldGroup {
    std::optional<std::uint32_t> base;                                    // the field it groups
    std::optional<orlith_model::features::PivotDateGroup> date_group;     // none: a kind the model lacks
    ItemLabels items;
};

struct FieldIn {
    std::string name;  // as written
    ItemLabels shared_items;
    std::optional<FieldGroup> group;
    bool database = true;          // false for a field the program derived, such as a group
    std::optional<std::string> formula;  // only on calculated fields

    // What the item indexes of a table definition count into.
    const ItemLabels& labels() const noexcept;
};

struct CacheIn {
    std::string source;  // a pivot table's source text: 'Sales Data'!$A$1:$F$120 or a name
    std::vector<FieldIn> fields;
};

// The cache of a part, none when it cannot serve a pivot table; its warnings go to the
// report. `sheet` stands in for a worksheet source without a sheet of its own.
std::optional<CacheIn> read_cache(read::Ctx& ctx, std::string_view part, std::string_view sheet);

// The label under which a shared or group item shows and matches.
std::string item_label_el(const xml::El& item, orlith_core::date::DateSystem system);

}  // namespace orlith_xlsx::pivot
