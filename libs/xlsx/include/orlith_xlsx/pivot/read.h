#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_model/features/pivot.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

// Pivot tables of a package. Not read yet: their cells load as plain values.
namespace orlith_xlsx::pivot {

// The workbook's pivot cache declarations: cache id → cache definition part.
struct CachesIn {
    std::map<std::uint32_t, std::string> parts;

    static CachesIn make(const xml::El& workbook_root, std::span<const package::Rel> workbook_rels);
};

orlith_core::Result<std::vector<orlith_model::features::PivotTable>, IoError> read_pivots(
    read::Ctx& ctx, const CachesIn& caches, std::string_view sheet_part, std::string_view sheet_name);

}  // namespace orlith_xlsx::pivot
