#include "orlith_xlsx/xls/is_xls.h"

#include "orlith_xlsx/cfb/compound.h"

namespace orlith_xlsx::xls {

bool is_xls(std::span<const std::uint8_t> bytes) {
    const auto file = cfb::Compound::open(bytes);
    if (!file) return false;
    for (const char* name : {"Workbook", "Book"}) {
        const auto entry = file->root_entry(name);
        if (entry && *entry != nullptr) return true;
    }
    return false;
}

}  // namespace orlith_xlsx::xls
