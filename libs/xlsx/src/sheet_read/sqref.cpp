#include <algorithm>

#include "pass.h"

namespace orlith_xlsx::sheet_read {

std::vector<orlith_core::addr::RangeRef> read_sqref(std::string_view text) {
    std::vector<orlith_core::addr::RangeRef> ranges;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", pos);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
        if (const auto range = orlith_core::addr::RangeRef::parse(text.substr(start, end - start))) {
            ranges.push_back(*range);
        }
        pos = end;
    }
    return ranges;
}

}  // namespace orlith_xlsx::sheet_read
