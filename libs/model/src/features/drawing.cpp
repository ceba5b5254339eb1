#include "orlith_model/features/drawing.h"

#include "features/names.h"

namespace orlith_model::features {

std::string_view name(ShapeKind kind) noexcept { return name_at(SHAPE_KIND_NAMES, static_cast<std::size_t>(kind)); }

}  // namespace orlith_model::features
