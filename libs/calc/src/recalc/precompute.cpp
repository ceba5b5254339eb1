// The bottom-up computation of a deep chain's precedents, so that a chain of
// formulas each reading the next computes without nesting thousands deep.
#include <cstddef>

#include "orlith_calc/eval/precedents.h"
#include "orlith_calc/recalc/pass_host.h"

namespace orlith_calc::recalc {

bool PassHost::pending_precedents(const CellKey& cell, std::vector<CellKey>& out) {
    const auto* tree = formulas.find(cell);
    if (!tree) return true;
    const eval::Precedents read = eval::precedents(**tree, cell.sheet, book_);
    if (read.volatile_) return false;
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
    return true;
}

void PassHost::precompute_precedents(const CellKey& root) {
    // A cell on the path; its reads are reads[first, end).
    struct Frame {
        CellKey cell;
        std::size_t first;
        std::size_t end;
        std::size_t next;
    };
    std::vector<CellKey> reads;
    if (!pending_precedents(root, reads)) {
        walk_left_.insert(root);
        return;
    }
    FxSet<CellKey> on_path;
    on_path.insert(root);
    std::vector<Frame> path{Frame{root, 0, reads.size(), 0}};
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next < top.end) {
            const CellKey next = reads[top.next++];
            if (!pending.contains(next) || on_path.contains(next) || visiting.contains(next) ||
                walk_left_.contains(next))
                continue;
            const std::size_t first = reads.size();
            if (!pending_precedents(next, reads)) {
                reads.resize(first);
                walk_left_.insert(next);
                continue;
            }
            on_path.insert(next);
            path.push_back(Frame{next, first, reads.size(), first});
            continue;
        }
        const Frame done = top;
        path.pop_back();
        on_path.erase(done.cell);
        if (path.empty()) break;  // the root is evaluated by its caller
        // Every cell it reads computed: its evaluation nests one level and meets no cycle.
        bool ready = true;
        for (std::size_t i = done.first; i < done.end; ++i) ready = ready && !pending.contains(reads[i]);
        reads.resize(done.first);
        if (ready) evaluate(done.cell, **formulas.find(done.cell));
        else walk_left_.insert(done.cell);
    }
}

}  // namespace orlith_calc::recalc
