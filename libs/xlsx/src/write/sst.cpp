#include "orlith_xlsx/write/sst.h"

#include "orlith_model/features/rich_text.h"

namespace orlith_xlsx::write {

std::uint32_t Sst::index(const orlith_core::SharedStr& text) {
    ++count;
    const auto next = static_cast<std::uint32_t>(strings.size());
    if (rich != nullptr && rich->find(text) != nullptr) {
        const auto [at, added] = rich_index_of.try_emplace(text.data(), next);
        if (added) strings.push_back(text);
        return at->second;
    }
    if (const auto found = index_of.find(text.view()); found != index_of.end()) return found->second;
    strings.push_back(text);
    index_of.emplace(strings.back().view(), next);
    return next;
}

std::uint32_t Sst::index(std::string_view text) {
    if (const auto found = index_of.find(text); found != index_of.end()) {
        ++count;
        return found->second;
    }
    return index(orlith_core::SharedStr(text));
}

}  // namespace orlith_xlsx::write
