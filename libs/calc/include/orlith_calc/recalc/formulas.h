#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "orlith_calc/cell_key.h"
#include "orlith_calc/fx_hash.h"
#include "orlith_core/shared.h"
#include "orlith_formula/ast.h"

namespace orlith_calc::recalc {

// The formula cells of a pass with their trees. Each cell is numbered in the
// order added, so a pass keeps its state of the cells in flat arrays, which a
// computation in that order walks front to back.
class Formulas {
public:
    using Tree = orlith_core::Shared<orlith_formula::ast::Expr>;
    struct Entry {
        CellKey key;
        Tree tree;
    };

    void reserve(std::size_t count) {
        entries_.reserve(count);
        numbers_.reserve(count);
    }
    // Adds the cell with the next number, or replaces its tree.
    void set(const CellKey& cell, Tree tree) {
        const auto [number, added] = numbers_.try_emplace(cell);
        if (!added) {
            entries_[*number].tree = std::move(tree);
            return;
        }
        *number = entries_.size();
        entries_.push_back(Entry{cell, std::move(tree)});
    }

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    std::optional<std::size_t> number(const CellKey& cell) const noexcept {
        const std::size_t* n = numbers_.find(cell);
        return n ? std::optional(*n) : std::nullopt;
    }
    bool contains(const CellKey& cell) const noexcept { return numbers_.contains(cell); }
    // The entry of a number below size().
    const Entry& operator[](std::size_t number) const noexcept { return entries_[number]; }
    // Entries in number order.
    auto begin() const noexcept { return entries_.begin(); }
    auto end() const noexcept { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    FxMap<CellKey, std::size_t> numbers_;
};

}  // namespace orlith_calc::recalc
