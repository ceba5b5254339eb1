#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <orlith_model/store/cell.h>

namespace orlith_model::cell {

// Formulas of equal text, as a reader meets them one by one, share one handle: a
// formula holds no position of its own, so "=1+1" a million times is one parsed
// formula. Bounded, so a sheet of distinct formulas keeps only a window of them.
class FormulaShare {
public:
    static constexpr std::size_t LIMIT = 4096;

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

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, FormulaRef, Hash, std::equal_to<>> by_text_;
};

}  // namespace orlith_model::cell
