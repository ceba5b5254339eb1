#pragma once

#include <string>

#include "orlith_model/style/theme.h"

namespace orlith_model::preserved {

// A theme part's bytes as read and the theme the reader made of them (without this
// handle). Only a part without relationships of its own is kept.
struct KeptTheme {
    std::string bytes;
    style::Theme as_read;
};

}  // namespace orlith_model::preserved

namespace orlith_xlsx::theme {

// The theme part to save: the bytes as read while the theme still equals what was
// read, else the part written from the theme.
std::string theme_part(const orlith_model::style::Theme& theme);

}  // namespace orlith_xlsx::theme
