#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orlith_engine::pivot_calc {

// Field names found in constant time, trimmed and ignoring ASCII case.
class NameIndex {
public:
    // Enters the name at `position` unless an equal name is there; gives the position kept.
    std::size_t add(std::string_view name, std::size_t position);
    std::optional<std::size_t> find(std::string_view name) const;

private:
    std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace orlith_engine::pivot_calc
