// The bottom-up computation of a deep chain's precedents, so that a chain of
// formulas each reading the next computes without nesting thousands deep.
#include <cstddef>
#include <optional>

#include "orlith_calc/eval/precedents.h"
#include "orlith_calc/recalc/pass_host.h"
#include "orlith_formula/scratch_tree.h"

namespace orlith_calc::recalc {

bool PassHost::pending_precedents(std::size_t n, std::vector<std::size_t>& out) {
    const auto& formula = formulas[n];
    std::optional<orlith_formula::parser::ScratchTree> parsed;
    if (!formula.tree) parsed.emplace(held_text(n));
    const orlith_formula::ast::Expr* tree = formula.tree ? formula.tree : parsed->tree();
    if (!tree) return false;
    const eval::Precedents read = eval::precedents(*tree, formula.key.sheet, *book_, formula.shift);
    if (read.volatile_) return false;
    const auto add = [&](const CellKey& key) {
        const std::optional<std::size_t> at = formulas.number(key);
        if (at && pending(*at)) out.push_back(*at);
    };
    for (const eval::PrecedentArea& area : read.areas) {
        const auto* sheet = book_->sheet(area.sheet);
        if (!sheet) continue;
        if (area.range.start == area.range.end) {
            add(CellKey{area.sheet, area.range.start});
            continue;
        }
        for (const auto entry : sheet->cells.iter_range(area.range))
            if (entry.cell.formula) add(CellKey{area.sheet, entry.pos});
    }
    return true;
}

void PassHost::precompute_precedents(std::size_t root) {
    // A cell on the path; its reads are reads[first, end).
    struct Frame {
        std::size_t number;
        std::size_t first;
        std::size_t end;
        std::size_t next;
    };
    std::vector<std::size_t> reads;
    if (!pending_precedents(root, reads)) {
        flags_[root] |= WALK_LEFT;
        return;
    }
    flags_[root] |= ON_WALK;
    std::vector<Frame> path{Frame{root, 0, reads.size(), 0}};
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next < top.end) {
            const std::size_t next = reads[top.next++];
            if (flags_[next] & (COMPUTED | ON_WALK | VISITING | WALK_LEFT)) continue;
            const std::size_t first = reads.size();
            if (!pending_precedents(next, reads)) {
                reads.resize(first);
                flags_[next] |= WALK_LEFT;
                continue;
            }
            flags_[next] |= ON_WALK;
            path.push_back(Frame{next, first, reads.size(), first});
            continue;
        }
        const Frame done = top;
        path.pop_back();
        flags_[done.number] &= static_cast<std::uint8_t>(~ON_WALK);
        if (path.empty()) break;  // the root is evaluated by its caller
        // Every cell it reads computed: its evaluation nests one level and meets no cycle.
        bool ready = true;
        for (std::size_t i = done.first; i < done.end; ++i) ready = ready && !pending(reads[i]);
        reads.resize(done.first);
        if (ready) evaluate(done.number);
        else flags_[done.number] |= WALK_LEFT;
    }
}

}  // namespace orlith_calc::recalc
