#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_model/style/color.h"
#include "orlith_model/style/color_mods.h"
#include "orlith_model/features/anchor.h"
#include "orlith_model/features/shape_path.h"
#include "orlith_model/features/shared_bytes.h"

namespace orlith_model::preserved {
// The custom geometry a freeform was read from; the package reader defines it.
struct KeptGeometry;
// The link a picture was read with; the package reader defines it.
struct KeptLink;
}  // namespace orlith_model::preserved

namespace orlith_model::features {

// A picture file over the cells, drawn stretched to its anchor's box.
struct Image {
    std::uint32_t id = 0;
    Anchor anchor;
    SharedBytes data;  // the file whole, in its own format
    std::string mime;  // "image/png", "image/jpeg", ...
    std::string alt;
    // Set by the package reader for a picture that links somewhere: the save writes the link again.
    std::shared_ptr<const preserved::KeptLink> kept_link;

    bool operator==(const Image&) const = default;
};

enum class ShapeKind : std::uint8_t { Rectangle, RoundedRectangle, Ellipse, Triangle, Line, Arrow, TextBox, Icon, Ink, Freeform };

// The kinds' names in value order; the document writes them as tags.
inline constexpr std::string_view SHAPE_KIND_NAMES[] = {"Rectangle", "RoundedRectangle", "Ellipse",
                                                        "Triangle",  "Line",             "Arrow",
                                                        "TextBox",   "Icon",             "Ink",
                                                        "Freeform"};

// The debug text: the name, "TextBox"; the selection pane names a shape by it.
// Empty for a value outside the enumeration.
std::string_view name(ShapeKind kind) noexcept;

enum class ShapeTextAlign : std::uint8_t { Left, Center, Right };
enum class ShapeTextAnchor : std::uint8_t { Top, Middle, Bottom };

// A shape's text formatting; absent fields take the kind's defaults.
struct ShapeFormat {
    bool no_line = false;
    std::optional<float> font_size;  // points
    bool bold = false;
    bool italic = false;
    std::optional<std::string> font;
    std::optional<style::Color> text_color;
    std::optional<std::pair<style::Color, float>> text_outline;  // colour, width in points
    std::optional<ShapeTextAlign> align;
    std::optional<ShapeTextAnchor> anchor;
    // The outline as read: its width in points (0 a hairline) and its dash, cap, compound
    // type and join by their DrawingML names ("sysDash", "rnd", "dbl", "bevel", ...), a
    // mitred join with its limit in thousandths of a percent; absent or empty, the kind's defaults.
    std::optional<float> line_width;
    std::string line_dash;
    std::string line_cap;
    std::string line_compound;
    std::string line_join;
    std::optional<std::int32_t> line_miter_limit;

    bool operator==(const ShapeFormat&) const = default;
};

// A preset outline other than the kind's own, or the kind's with its own adjust values: the
// preset's name ("star5") and its adjust values, each a name and a formula ("adj", "val 5000").
struct ShapePreset {
    std::string name;
    std::vector<std::pair<std::string, std::string>> adjustments;

    bool operator==(const ShapePreset&) const = default;
};

// A drawn shape, text box, icon or ink stroke.
struct Shape {
    std::uint32_t id = 0;
    ShapeKind kind = ShapeKind::Rectangle;
    Anchor anchor;
    // An icon's colour; ink: the pen width in the red channel. Auto: no fill, a
    // black icon, a pen 2 pixels wide.
    style::Color fill;
    style::Color line;  // Auto: the default mid-grey outline (RGB 606060); ink: pen colour
    // DrawingML modifiers after `fill` and `line`, in file order (transparency among them);
    // a command that sets the colour clears them.
    std::vector<style::ColorMod> fill_mods;
    std::vector<style::ColorMod> line_mods;
    std::string text;   // an icon's name; ink: "x,y;x,y;..." from the box's top-left corner
    ShapeFormat format;
    std::vector<ShapePath> paths;  // a freeform's geometry
    std::optional<ShapePreset> preset;  // drawn and saved in place of the kind's outline
    // Set by the package reader for a freeform: the save writes that geometry again while
    // the paths are as read, with what they do not say (guides, handles, paths by guide).
    std::shared_ptr<const preserved::KeptGeometry> kept_geometry;

    bool operator==(const Shape&) const = default;
};

// An ink stroke's points from its text: "x,y" pairs joined by ";", each number
// read whole as a float; a pair that does not read is skipped.
std::vector<std::pair<float, float>> ink_points(std::string_view text);

// An ink stroke's pen width in sheet pixels: the red channel of its fill, 2 when that is automatic.
float ink_pen_width(const Shape& ink);
// Pens wider than this read as highlighters, drawn with this coverage.
inline constexpr float INK_HIGHLIGHTER_WIDTH = 8, INK_HIGHLIGHTER_ALPHA = 0.45f;

}  // namespace orlith_model::features
