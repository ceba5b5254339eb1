#include "orlith_xlsx/richdata/write.h"

namespace orlith_xlsx::richdata {

orlith_core::Result<void, IoError> write(const PicturesOut& pictures, write::Out&, write::Rels&) {
    if (!pictures.pictures.empty()) return IoError::invalid("in-cell pictures cannot be saved as XLSX yet");
    return {};
}

}  // namespace orlith_xlsx::richdata
