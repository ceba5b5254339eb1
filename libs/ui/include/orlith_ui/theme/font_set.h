#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/theme/font_files.h"

namespace orlith_ui::theme {

using orlith_core::fonts::FallbackFace;
using orlith_core::fonts::fallback_faces;
using orlith_core::fonts::FontCandidate;
using orlith_core::fonts::home_fonts;

// The interface's font definitions from the system's font files, named with
// "ui", "ui-bold", the four cell families, "serif", "mono" and the script
// fallbacks. Missing or unusable files only shrink the set. Also replaces the
// process-wide bound family names.
gui::FontSet font_definitions_with(i18n::Language language, std::span<const std::string> names,
                                   const FontFiles& files = system_font_files());

// The first candidate that reads and that the rasteriser can use. An unusable
// file is logged and skipped; an unreadable one is skipped silently.
std::optional<gui::FontData> try_load(std::span<const FontCandidate> candidates,
                                      const FontFiles& files = system_font_files());

gui::FontId ui_font(float size);

// Removes, with a warning each, the fonts the rasteriser cannot use, and their
// names from every family.
void drop_unparseable_fonts(gui::FontSet& set);

}  // namespace orlith_ui::theme
