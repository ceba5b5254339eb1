#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orlith_xlsx::styles {

// The number-format ids of one save: built-in codes keep their ids, every other code
// gets the next custom id from 164 in order of first use.
class NumFmts {
public:
    static constexpr std::uint32_t FIRST_CUSTOM = 164;

    std::uint32_t id(std::string_view code);

    // (id, code) in order of registration.
    const std::vector<std::pair<std::uint32_t, std::string>>& customs() const noexcept { return customs_; }
    const std::unordered_map<std::string, std::uint32_t>& map() const noexcept { return map_; }

private:
    std::vector<std::pair<std::uint32_t, std::string>> customs_;
    std::unordered_map<std::string, std::uint32_t> map_;
};

}  // namespace orlith_xlsx::styles
