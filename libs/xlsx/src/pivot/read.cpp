#include "orlith_xlsx/pivot/read.h"

namespace orlith_xlsx::pivot {

CachesIn CachesIn::make(const xml::El&, std::span<const package::Rel>) { return {}; }

orlith_core::Result<std::vector<orlith_model::features::PivotTable>, IoError> read_pivots(read::Ctx&, const CachesIn&,
                                                                                         std::string_view,
                                                                                         std::string_view) {
    return std::vector<orlith_model::features::PivotTable>{};
}

}  // namespace orlith_xlsx::pivot
