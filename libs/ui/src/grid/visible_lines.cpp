#include "visible_lines.h"

#include <algorithm>

namespace orlith_ui::grid {

std::vector<std::uint32_t> visible_lines(const orlith_model::sheet::LineIndex& index, std::uint32_t first,
                                         std::uint32_t last) {
    std::vector<std::uint32_t> out;
    if (first > last || first >= index.count()) return out;
    last = std::min(last, index.count() - 1);
    const auto& entries = index.entries();
    auto at = std::ranges::lower_bound(entries, first, {}, &orlith_model::sheet::LineIndex::Entry::index);
    bool defaults_show = index.default_size() > 0;
    std::uint64_t line = first;
    while (line <= last) {
        if (at != entries.end() && at->index == line) {
            if (at->size > 0) out.push_back(at->index);
            ++at;
            ++line;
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
