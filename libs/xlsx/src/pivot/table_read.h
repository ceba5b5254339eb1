#pragma once

#include <cstdint>
#include <optional>

#include "orlith_model/features/pivot.h"
#include "orlith_xlsx/pivot/cache_read.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::pivot {

// One pivotTableDefinition over its cache, none without a usable location.
std::optional<orlith_model::features::PivotTable> read_table(read::Ctx& ctx, const xml::El& table,
                                                             const CacheIn& cache, std::uint32_t id);

}  // namespace orlith_xlsx::pivot
