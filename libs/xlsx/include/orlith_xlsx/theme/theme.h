#pragma once

#include <string>

#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

// The theme part gives a theme's name, twelve colours and Latin fonts; the rest of the
// part is not read. A theme written here has a fixed format scheme (kept.h keeps a
// part as read).
namespace orlith_xlsx::theme {

// Starts from the default theme; whatever is missing or unreadable keeps its default.
orlith_model::style::Theme read_theme(const xml::El& root);

// The whole part, declaration included.
std::string write_theme(const orlith_model::style::Theme& theme);

}  // namespace orlith_xlsx::theme
