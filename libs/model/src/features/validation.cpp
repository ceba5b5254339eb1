#include "orlith_model/features/validation.h"

#include "features/names.h"

namespace orlith_model::features {

std::string_view name(ErrorStyle style) noexcept { return name_at(ERROR_STYLE_NAMES, static_cast<std::size_t>(style)); }

}  // namespace orlith_model::features
