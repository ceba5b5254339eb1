#pragma once

#include <string>

#include "orlith_model/style/theme.h"

namespace orlith_model::preserved {

// A theme part's bytes as read, the theme the reader made of them (without this
// handle) and the workbook's defaultThemeVersion. Only a part without relationships of
// its own is kept.
struct KeptTheme {
    std::string bytes;
    style::Theme as_read;
    std::string default_version;  // empty when the workbook gave none
};

}  // namespace orlith_model::preserved

namespace orlith_xlsx::theme {

// The theme part to save: the bytes as read while the theme still equals what was
// read, else the part written from the theme.
std::string theme_part(const orlith_model::style::Theme& theme);

// The workbookPr attribute that names the kept theme's version, with its leading space;
// empty without one.
std::string default_version_attr(const orlith_model::style::Theme& theme);

}  // namespace orlith_xlsx::theme
