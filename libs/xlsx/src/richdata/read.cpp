#include "orlith_xlsx/richdata/read.h"

namespace orlith_xlsx::richdata {

orlith_core::Result<read::CellPictures, IoError> read(read::Ctx&, std::span<const package::Rel>) {
    return read::CellPictures{};
}

}  // namespace orlith_xlsx::richdata
