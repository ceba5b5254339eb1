#include "orlith_xlsx/styles/num_fmts.h"

#include <algorithm>
#include <limits>

#include "orlith_xlsx/tables/builtin_formats.h"

namespace orlith_xlsx::styles {
namespace {

constexpr std::uint32_t BUILTIN_IDS = 50;

// The dollar codes of 5 to 8 are never taken as built in: their meaning follows the
// reader's locale, so they are written out. The accounting codes of 41 to 44 are.
bool written_as_custom(std::uint32_t id) noexcept { return id >= 5 && id <= 8; }

}  // namespace

std::uint32_t NumFmts::id(std::string_view code) {
    for (std::uint32_t i = 0; i < BUILTIN_IDS; ++i) {
        if (!written_as_custom(i) && tables::builtin_format(i) == code) return i;
    }
    if (const auto it = map_.find(std::string(code)); it != map_.end()) return it->second;
    const std::size_t room = std::numeric_limits<std::uint32_t>::max() - FIRST_CUSTOM;
    const auto id = FIRST_CUSTOM + static_cast<std::uint32_t>(std::min(customs_.size(), room));
    customs_.emplace_back(id, code);
    map_.emplace(std::string(code), id);
    return id;
}

std::map<std::string, std::uint32_t> format_ids(const std::unordered_map<std::string, std::uint32_t>& customs) {
    std::map<std::string, std::uint32_t> ids;
    for (std::uint32_t i = 0; i < BUILTIN_IDS; ++i) {
        const auto code = tables::builtin_format(i);
        if (code && !written_as_custom(i)) ids.try_emplace(std::string(*code), i);
    }
    for (const auto& [code, id] : customs) ids.try_emplace(code, id);
    return ids;
}

}  // namespace orlith_xlsx::styles
