#pragma once

#include <cstdint>
#include <map>

#include "orlith_model/features/lines.h"

namespace orlith_xlsx::xls {

// COLINFO records as runs of columns keyed by their first column, a later record
// replacing what it overlaps; expanded into the sheet's columns once, so that any
// number of wide records costs one write per column in the end.
class ColumnRuns {
public:
    void assign(std::uint16_t first, std::uint16_t last, const orlith_model::features::LineInfo& info);
    void expand_into(orlith_model::features::LineMap& cols) const;

private:
    struct Run {
        std::uint16_t last = 0;
        orlith_model::features::LineInfo info;
    };
    std::map<std::uint16_t, Run> runs_;
};

}  // namespace orlith_xlsx::xls
