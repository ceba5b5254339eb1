#pragma once

#include "orlith_engine/reply.h"

namespace orlith_ui::control {

using orlith_engine::err;
using orlith_engine::ok;
using orlith_engine::wrap;

}  // namespace orlith_ui::control
