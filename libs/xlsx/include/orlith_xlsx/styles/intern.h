#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orlith_xlsx::styles {

// Values in order of first use, each once, with their positions by value.
template <typename T>
struct Interned {
    std::vector<T> items;
    std::unordered_map<T, std::uint32_t> index;
};

// The position of an equal value, appending the value when there is none.
template <typename T>
std::uint32_t intern(Interned<T>& list, const T& value) {
    const auto next = static_cast<std::uint32_t>(list.items.size());
    const auto [it, added] = list.index.try_emplace(value, next);
    if (added) list.items.push_back(value);
    return it->second;
}

}  // namespace orlith_xlsx::styles
