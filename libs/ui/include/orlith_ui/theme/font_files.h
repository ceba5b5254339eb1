#pragma once

#include "orlith_core/font_files.h"

namespace orlith_ui::theme {

using orlith_core::fonts::FontFiles;
using orlith_core::fonts::system_font_files;

}  // namespace orlith_ui::theme
