#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orlith_core/shared_str.h"

namespace orlith_model::features {
class RichTexts;
}  // namespace orlith_model::features

namespace orlith_xlsx::write {

// The shared-string table of one save: texts in first-use order, found again byte for
// byte. A shared text is kept by handle, not copied. A text with runs is an entry of
// its own, found by its handle, so that an equal plain text stays plain.
struct Sst {
    std::vector<orlith_core::SharedStr> strings;
    // Keys view the characters of `strings`, which never move.
    std::unordered_map<std::string_view, std::uint32_t> index_of;
    const orlith_model::features::RichTexts* rich = nullptr;  // the workbook's, when it has any
    std::unordered_map<const char*, std::uint32_t> rich_index_of;
    std::uint64_t count = 0;  // lookups, repeats included

    std::uint32_t index(const orlith_core::SharedStr& text);
    std::uint32_t index(std::string_view text);
    std::uint32_t index(const char* text) { return index(std::string_view(text)); }
};

}  // namespace orlith_xlsx::write
