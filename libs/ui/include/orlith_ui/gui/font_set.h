#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orlith_ui::gui {

// Size and placement changes the rasteriser applies to one font; the default
// changes nothing.
struct FontTweak {
    float scale = 1.0f;
    float y_offset_factor = 0.0f;
    float y_offset = 0.0f;
    bool operator==(const FontTweak&) const = default;
};

// One loaded font. `bytes` is shared and never changed; null marks the
// toolkit's built-in font, whose data is the toolkit's own.
struct FontData {
    std::shared_ptr<const std::vector<std::byte>> bytes;
    std::uint32_t index = 0;  // the face within a collection
    FontTweak tweak;

    bool built_in() const noexcept { return bytes == nullptr; }
};

// The toolkit's only built-in font; it never reaches the font reader.
inline constexpr const char* BUILT_IN_FONT = "proggy-clean";

// Font definitions: font data by name and families as ordered lists of names,
// the first name that has a character drawing it. Ordered maps, so nothing
// depends on hash order.
struct FontSet {
    std::map<std::string, FontData, std::less<>> font_data;
    std::vector<std::string> proportional;
    std::vector<std::string> monospace;
    std::map<std::string, std::vector<std::string>, std::less<>> families;  // the named ones

    // The toolkit's defaults: its built-in font in both generic families.
    static FontSet defaults();
};

// A named family at a size in points.
struct FontId {
    std::string family;
    float size = 0.0f;
};

}  // namespace orlith_ui::gui
