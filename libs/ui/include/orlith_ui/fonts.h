#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/font_set.h"

// The families of the installed font set that cell text may name, and the
// font names the pickers offer.
namespace orlith_ui::fonts {

// Whether the catalog of installed font faces is set. Nothing in this system
// fills it, so workbook fonts are drawn with the cell families of the font set.
inline constexpr bool CATALOG = false;

// Replaces the process-wide set of bound family names; duplicates collapse.
void set_bound(std::span<const std::string> names);

// Whether `name` is a bound family name, compared exactly. Never allocates.
bool is_bound(std::string_view name) noexcept;

// The font names the font pickers offer, in order.
std::span<const std::string_view> families() noexcept;

// The given workbook font names the catalog holds: none without a catalog.
std::vector<std::string> installed_among(std::span<const std::string> names);

// Binds the catalog's faces for `name` into `definitions` and gives the family
// names added: none without a catalog.
std::vector<std::string> bind_family(gui::FontSet& definitions, std::string_view name);

}  // namespace orlith_ui::fonts
