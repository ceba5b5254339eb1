#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <orlith_model/store/cell.h>

namespace orlith_model::cell {

// Formulas of equal text, as a reader meets them one by one, share one handle: a
// formula holds no position of its own, so "=1+1" a million times is one parsed
// formula. Bounded, so a sheet of distinct formulas keeps only a window of them.
// Given its cell, a formula that is the one last read in its column moved down to
// it (a column filled down, written cell by cell) becomes a member of that one's
// group, so the column holds one formula block.
class FormulaShare {
public:
    static constexpr std::size_t LIMIT = 4096;

    // Whether a formula of this text was made before and is still kept, so `get` makes none.
    bool holds(std::string_view text) const { return by_text_.find(text) != by_text_.end(); }
    // The handle made for this text before, else the one `make` gives (kept when not empty).
    template <typename Make>
    FormulaRef get(std::string_view text, Make&& make) {
        if (const auto found = by_text_.find(text); found != by_text_.end()) return found->second;
        FormulaRef made = std::forward<Make>(make)();
        if (!made) return made;
        if (by_text_.size() >= LIMIT) by_text_.clear();
        by_text_.emplace(std::string(text), made);
        return made;
    }
    // The same for the formula of the cell at row, col.
    template <typename Make>
    FormulaRef get(std::string_view text, std::uint32_t row, std::uint32_t col, Make&& make) {
        FormulaRef got = get(text, [&] { return filled_or(row, col, std::forward<Make>(make)()); });
        if (got) last_in_column_[col] = {got, row};
        return got;
    }

private:
    // A member of the group of the column's last formula where `made` is that one
    // moved to this row; else `made`.
    FormulaRef filled_or(std::uint32_t row, std::uint32_t col, FormulaRef made) const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    struct Placed {
        FormulaRef formula;
        std::uint32_t row = 0;
    };
    std::unordered_map<std::string, FormulaRef, Hash, std::equal_to<>> by_text_;
    std::unordered_map<std::uint32_t, Placed> last_in_column_;
};

}  // namespace orlith_model::cell
