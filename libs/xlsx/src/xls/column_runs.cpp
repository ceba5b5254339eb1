#include "column_runs.h"

#include <iterator>

namespace orlith_xlsx::xls {

void ColumnRuns::assign(std::uint16_t first, std::uint16_t last, const orlith_model::features::LineInfo& info) {
    auto it = runs_.lower_bound(first);
    if (it != runs_.begin()) {
        Run& before = std::prev(it)->second;
        if (before.last >= first) {
            if (before.last > last) runs_.emplace(static_cast<std::uint16_t>(last + 1), before);
            before.last = static_cast<std::uint16_t>(first - 1);
        }
    }
    while (it != runs_.end() && it->first <= last) {
        if (it->second.last > last) {
            const Run tail = it->second;
            runs_.erase(it);
            runs_.emplace(static_cast<std::uint16_t>(last + 1), tail);
            break;
        }
        it = runs_.erase(it);
    }
    runs_.insert_or_assign(first, Run{last, info});
}

void ColumnRuns::expand_into(orlith_model::features::LineMap& cols) const {
    for (const auto& [first, run] : runs_) {
        for (std::uint32_t c = first; c <= run.last; ++c) cols[c] = run.info;
    }
}

}  // namespace orlith_xlsx::xls
