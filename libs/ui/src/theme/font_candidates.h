#pragma once

#include "orlith_core/font_files.h"

namespace orlith_ui::theme {

using orlith_core::fonts::env_text;
using orlith_core::fonts::named_candidates;

}  // namespace orlith_ui::theme
