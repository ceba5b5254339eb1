#include "visible_lines.h"

#include <algorithm>

namespace orlith_ui::grid {

std::vector<std::uint32_t> visible_lines(const orlith_model::sheet::LineIndex& index, std::uint32_t first,
                                         std::uint32_t last) {
    std::vector<std::uint32_t> out;
    if (first > last || first >= index.count()) return out;
    last = std::min(last, index.count() - 1);
    const auto& entries = index.entries();
    using Entry = orlith_model::sheet::LineIndex::Entry;
    auto at = std::ranges::lower_bound(entries, first, {}, &Entry::index);
    bool defaults_show = index.default_size() > 0;
    std::uint64_t line = first;
    while (line <= last) {
        if (at != entries.end() && at->index == line) {
            if (at->size > 0) {
                out.push_back(at->index);
                ++at;
                ++line;
                continue;
            }
            // Records sharing this start are hidden lines, but for a sized last
            // one; so are the lines between them, which only a default of 0 allows.
            auto run_end = std::upper_bound(at, entries.end(), at->start,
                                            [](double start, const Entry& e) { return start < e.start; });
            auto run_last = std::prev(run_end);
            if (run_last->size > 0) {
                at = run_last;
                line = run_last->index;
            } else {
                at = run_end;
                line = std::uint64_t{run_last->index} + 1;
            }
            continue;
        }
        // Lines up to the next record take the default size.
        std::uint64_t run_end = at != entries.end() ? std::min<std::uint64_t>(at->index, std::uint64_t{last} + 1)
                                                    : std::uint64_t{last} + 1;
        if (defaults_show)
            for (; line < run_end; ++line) out.push_back(static_cast<std::uint32_t>(line));
        else
            line = run_end;
    }
    return out;
}

}  // namespace orlith_ui::grid
