#include "orlith_xlsx/pivot/same.h"

#include "orlith_core/case_map.h"

namespace orlith_xlsx::pivot {

bool same(std::string_view a, std::string_view b) {
    return orlith_core::case_map::lower(a) == orlith_core::case_map::lower(b);
}

}  // namespace orlith_xlsx::pivot
