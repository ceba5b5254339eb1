#pragma once

#include <cstdint>
#include <map>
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

// Every code a save writes with an id, for the pivot writer: the built-in codes (but
// the locale-dependent 5 to 8) with their ids, then the save's custom codes.
std::map<std::string, std::uint32_t> format_ids(const std::unordered_map<std::string, std::uint32_t>& customs);

}  // namespace orlith_xlsx::styles
