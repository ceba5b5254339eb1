#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_model/features/pivot.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/pivot/cache_read.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

// Pivot tables of a package, read as definitions over their source: the rendered
// report stays in the sheet as plain cells.
namespace orlith_xlsx::pivot {

// Where a pivot table accepted from the package came from.
struct TablePart {
    std::string path;
    std::uint32_t cache_id = 0;  // as its definition names it
};

// The pivot caches of one workbook read, shared by the reads of all its sheets.
struct CachesIn {
    std::map<std::uint32_t, std::string> parts;                   // cache id → cache definition part
    std::map<std::string, std::optional<CacheIn>> read_caches;    // by part; none: the cache failed
    std::map<std::uint32_t, TablePart> table_parts;               // by pivot table id
    std::uint32_t next_id = 1;                                    // of the next table accepted

    static CachesIn make(const xml::El& workbook_root, std::span<const package::Rel> workbook_rels);
};

// The pivot tables of one worksheet, in relationship order. Errors are those of the
// package layer; anything else a table holds is dropped with a warning.
orlith_core::Result<std::vector<orlith_model::features::PivotTable>, IoError> read_pivots(
    read::Ctx& ctx, CachesIn& caches, std::string_view sheet_part, std::string_view sheet_name);

}  // namespace orlith_xlsx::pivot
