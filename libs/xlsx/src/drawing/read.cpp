#include "orlith_xlsx/drawing/read.h"

namespace orlith_xlsx::drawing {

orlith_core::Result<void, IoError> read_drawing(read::Ctx&, std::string_view, orlith_model::sheet::Sheet&) {
    return {};
}

}  // namespace orlith_xlsx::drawing
