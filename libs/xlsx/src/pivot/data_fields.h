#pragma once

#include <vector>

#include "orlith_model/features/pivot.h"
#include "orlith_xlsx/pivot/cache_read.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

// The values area of a table definition and the calculated fields of its cache.
namespace orlith_xlsx::pivot {

std::vector<orlith_model::features::PivotValue> read_data_fields(read::Ctx& ctx, const xml::El& table,
                                                                 const CacheIn& cache);

// One per distinct name, ignoring case; the first one wins.
std::vector<orlith_model::features::PivotCalcField> calculated_fields(const CacheIn& cache);

}  // namespace orlith_xlsx::pivot
