#pragma once

#include <vector>

#include "orlith_core/addr.h"

namespace orlith_model::sheet {
class Sheet;
}

namespace orlith_pages {

// What of a sheet prints: tells a page that shows part of the sheet from a
// page that would come out blank.
class PageContent {
public:
    explicit PageContent(const orlith_model::sheet::Sheet& sheet);

    // Whether anything in `area` prints: a stored or spilled cell, a styled
    // row or column, a table, a merged range, a conditional format, a
    // sparkline or a floating object.
    bool prints(const orlith_core::addr::RangeRef& area) const;

private:
    const orlith_model::sheet::Sheet& sheet_;
    std::vector<orlith_core::addr::RangeRef> marked_;  // ranges that print whatever cells they hold
};

}  // namespace orlith_pages
