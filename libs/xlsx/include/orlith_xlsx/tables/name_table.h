#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace orlith_xlsx::tables {

// Function names ordered by length first, then by their bytes: most names are
// told apart by their length alone.
constexpr bool name_less(std::string_view a, std::string_view b) noexcept {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// A static table of entries with a `name`, sorted once at compile time and
// searched by halving.
template <typename Entry, std::size_t N>
class NameTable {
public:
    consteval explicit NameTable(std::array<Entry, N> entries) : entries_(entries) {
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return name_less(a.name, b.name); });
        // A short initializer list leaves empty entries: refuse them, and repeats, at compile time.
        for (std::size_t i = 0; i < N; ++i) {
            if (entries_[i].name.empty() || (i > 0 && entries_[i].name == entries_[i - 1].name)) throw "bad name table";
        }
    }

    // The entry of exactly this name (letter case included).
    constexpr const Entry* find(std::string_view name) const noexcept {
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                         [](const Entry& e, std::string_view n) { return name_less(e.name, n); });
        return it != entries_.end() && it->name == name ? &*it : nullptr;
    }

    constexpr std::size_t size() const noexcept { return N; }

private:
    std::array<Entry, N> entries_;
};

}  // namespace orlith_xlsx::tables
