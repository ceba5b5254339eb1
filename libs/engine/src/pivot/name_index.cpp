#include "orlith_engine/pivot/name_index.h"

#include "orlith_core/utf8.h"

namespace orlith_engine::pivot_calc {
namespace {

// Two names are equal when their keys are: equal bytes once trimmed, A-Z folded.
std::string key(std::string_view name) { return orlith_core::utf8::ascii_lowercase(orlith_core::utf8::trim(name)); }

}  // namespace

std::size_t NameIndex::add(std::string_view name, std::size_t position) {
    return positions_.try_emplace(key(name), position).first->second;
}

std::optional<std::size_t> NameIndex::find(std::string_view name) const {
    const auto at = positions_.find(key(name));
    if (at == positions_.end()) return std::nullopt;
    return at->second;
}

}  // namespace orlith_engine::pivot_calc
