#pragma once

#include <unordered_set>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/pivot/read.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/read/ctx.h"

// A pivot table whose source is missing cannot be rebuilt on save, so the parts it was
// read from go back instead, as long as the table stays as it was read.
namespace orlith_xlsx::pivot {

// Keeps the table, cache definition and records parts of each pivot table of `book`
// that build_cache could not write.
void keep_unwritable(read::Ctx& ctx, passthrough::KeptReader& kept, const CachesIn& caches,
                     orlith_model::workbook::Workbook& book);

// The table part among the kept parts: the one the sheet's relationship names.
const orlith_model::preserved::PreservedPart* kept_table_part(const orlith_model::preserved::PreservedPivot& held);

// The pivot tables a save writes back as read: build_cache cannot write them, they are
// as the reader made them, and each kept record serves one table (a copied sheet's
// twin is not a second table part of the same file).
std::unordered_set<const orlith_model::features::PivotTable*> written_as_read(
    const orlith_model::workbook::Workbook& book);

}  // namespace orlith_xlsx::pivot
