#pragma once

#include "orlith_core/b64.h"

namespace orlith_model {
namespace b64 = orlith_core::b64;
}  // namespace orlith_model
