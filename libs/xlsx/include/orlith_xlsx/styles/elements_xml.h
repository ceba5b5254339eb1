#pragma once

#include <string>
#include <string_view>

#include "orlith_model/style/color.h"
#include "orlith_model/style/style.h"

// The elements of the styles part, written. A differential form writes only what differs
// from the cell underneath.
namespace orlith_xlsx::styles {

// The colour's attributes without surrounding blanks: auto="1", rgb="FFRRGGBB" or theme="i" [tint="t"].
std::string color_attrs(orlith_model::style::Color color);

// theme_minor marks the font as the theme's body font.
std::string font_xml(const orlith_model::style::Font& font, bool differential, bool theme_minor);
std::string fill_xml(const orlith_model::style::Fill& fill, bool differential);
std::string border_xml(const orlith_model::style::Borders& borders);
std::string line_xml(std::string_view edge, const orlith_model::style::BorderLine& line);
// Empty for the default alignment.
std::string alignment_xml(const orlith_model::style::Alignment& align);

}  // namespace orlith_xlsx::styles
