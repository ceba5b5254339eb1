#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "orlith_calc/cell_key.h"
#include "orlith_calc/cell_table.h"
#include "orlith_core/addr.h"
#include "orlith_formula/ast.h"

namespace orlith_calc::recalc {

// The formula cells of a pass with their trees. Each cell is numbered in the
// order added, so a pass keeps its state of the cells in flat arrays, which a
// computation in that order walks front to back. The trees are borrowed from
// their owners (the cells' formulas or a tree cache), which keep them for the
// pass: taking no share spares an atomic count per cell, twice. So is a legacy
// array formula's range, from the cell's formula, which the pass does not change.
// A formula too long to keep a tree has none here: the pass parses the cell's.
class Formulas {
public:
    struct Entry {
        CellKey key;
        const orlith_formula::ast::Expr* tree;  // null: parse the cell's formula
        orlith_formula::ast::RefShift shift;        // of a tree shared down a column
        const orlith_core::addr::RangeRef* array;  // null unless a legacy array formula
    };

    void reserve(std::size_t count) {
        entries_.reserve(count);
        numbers_.reserve(count);
    }
    // Adds the cell with the next number, or replaces its tree.
    void set(const CellKey& cell, const orlith_formula::ast::Expr& tree, orlith_formula::ast::RefShift shift,
             const std::optional<orlith_core::addr::RangeRef>& array) {
        put(Entry{cell, &tree, shift, array ? &*array : nullptr});
    }
    // The same for a formula the pass parses when it computes it.
    void set_unparsed(const CellKey& cell, const std::optional<orlith_core::addr::RangeRef>& array) {
        put(Entry{cell, nullptr, {}, array ? &*array : nullptr});
    }

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    std::optional<std::size_t> number(const CellKey& cell) const noexcept {
        const std::uint32_t n = numbers_.find(cell);
        return n != CellNumbers::NONE ? std::optional<std::size_t>(n) : std::nullopt;
    }
    // The cell's number or CellNumbers::NONE, reusing the hint's page while the
    // cell lies in it; valid while the cells are unchanged.
    std::uint32_t number(const CellKey& cell, CellNumbers::Hint& hint) const noexcept {
        return numbers_.find(cell, hint);
    }
    bool contains(const CellKey& cell) const noexcept { return numbers_.contains(cell); }
    // The entry of a number below size().
    const Entry& operator[](std::size_t number) const noexcept { return entries_[number]; }
    // Entries in number order.
    auto begin() const noexcept { return entries_.begin(); }
    auto end() const noexcept { return entries_.end(); }

private:
    void put(const Entry& entry) {
        if (const std::uint32_t number = numbers_.find(entry.key); number != CellNumbers::NONE) {
            entries_[number] = entry;
            return;
        }
        numbers_.set(entry.key, static_cast<std::uint32_t>(entries_.size()));
        entries_.push_back(entry);
    }

    std::vector<Entry> entries_;
    CellNumbers numbers_;
};

}  // namespace orlith_calc::recalc
