// The bottom-up computation of a deep chain's precedents, so that a chain of
// formulas each reading the next computes without nesting thousands deep.
#include <cstddef>

#include "orlith_calc/eval/precedents.h"
#include "orlith_calc/recalc/pass_host.h"

namespace orlith_calc::recalc {

std::optional<std::vector<CellKey>> PassHost::pending_precedents(const CellKey& cell) {
    const auto* tree = formulas.find(cell);
    if (!tree) return std::vector<CellKey>{};
    const eval::Precedents read = eval::precedents(**tree, cell.sheet, book_);
    if (read.volatile_) return std::nullopt;
    std::vector<CellKey> out;
    for (const eval::PrecedentArea& area : read.areas) {
        const auto* sheet = book_.sheet(area.sheet);
        if (!sheet) continue;
        if (area.range.start == area.range.end) {
            const CellKey key{area.sheet, area.range.start};
            if (pending.contains(key)) out.push_back(key);
            continue;
        }
        for (const auto entry : sheet->cells.iter_range(area.range)) {
            const CellKey key{area.sheet, entry.pos};
            if (entry.cell.formula && pending.contains(key)) out.push_back(key);
        }
    }
    return out;
}

void PassHost::precompute_precedents(const CellKey& root) {
    struct Frame {
        CellKey cell;
        std::vector<CellKey> reads;
        std::size_t next = 0;
    };
    auto root_reads = pending_precedents(root);
    if (!root_reads) {
        walk_left_.insert(root);
        return;
    }
    FxSet<CellKey> on_path;
    on_path.insert(root);
    std::vector<Frame> path;
    path.push_back(Frame{root, std::move(*root_reads)});
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next < top.reads.size()) {
            const CellKey next = top.reads[top.next++];
            if (!pending.contains(next) || on_path.contains(next) || visiting.contains(next) ||
                walk_left_.contains(next))
                continue;
            auto reads = pending_precedents(next);
            if (!reads) {
                walk_left_.insert(next);
                continue;
            }
            on_path.insert(next);
            path.push_back(Frame{next, std::move(*reads)});
            continue;
        }
        // Every cell it reads computed: its evaluation nests one level and meets no cycle.
        const Frame done = std::move(top);
        path.pop_back();
        on_path.erase(done.cell);
        if (path.empty()) break;  // the root is evaluated by its caller
        bool ready = true;
        for (const CellKey& read : done.reads) ready = ready && !pending.contains(read);
        if (ready) evaluate(done.cell, **formulas.find(done.cell));
        else walk_left_.insert(done.cell);
    }
}

}  // namespace orlith_calc::recalc
