#include "orlith_model/features/anchor.h"

#include <cmath>

namespace orlith_model::features {
namespace {

// A non-finite length would be written as null, which no reader accepts.
float finite_or_zero(float value) noexcept { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

void Anchor::set_dx(float value) noexcept { dx = finite_or_zero(value); }
void Anchor::set_dy(float value) noexcept { dy = finite_or_zero(value); }
void Anchor::set_width(float value) noexcept { width = finite_or_zero(value); }
void Anchor::set_height(float value) noexcept { height = finite_or_zero(value); }

}  // namespace orlith_model::features
