/*
 * Collects the sheet's merged ranges in file order, leaving out refs that do not parse and single
 * cells, which merge nothing.
 */
#include "orlith_core/addr.h"
#include "pass.h"

namespace orlith_xlsx::sheet_read {

// Overlaps are not checked here.
void read_merges(Pass& pass, const xml::El& el) {
    for (const xml::El& merge : el.kids("mergeCell")) {
        const auto range = orlith_core::addr::RangeRef::parse(merge.attr("ref").value_or(""));
        if (range && range->start != range->end) pass.sheet.merges.push_back(*range);
    }
}

}  // namespace orlith_xlsx::sheet_read
