#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orlith_model/features/chart.h"
#include "orlith_model/features/drawing.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/style/theme.h"

// The drawing part of a sheet: every picture, chart frame, shape and ink stroke inside a
// two-cell anchor computed from the sheet's geometry. Lengths go from pixels to EMU
// (9525 a pixel), rounded half away from zero; negative sizes and offsets are written 0
// and lengths past the 64-bit range as its largest value, so writing never fails.
namespace orlith_xlsx::drawing {

// One object of a drawing part, with the relationship id of its media or chart part
// (empty for shapes) and of a picture's link (empty without one).
struct Obj {
    enum class Kind { Picture, Chart, Shape };
    Kind kind = Kind::Picture;
    std::variant<orlith_model::features::Image, orlith_model::features::Chart, orlith_model::features::Shape> object;
    std::string rel_id;
    std::string link_rel_id;
};

// The whole part. Objects are numbered by position: the i-th has the id i + 2 and the
// name number i + 1; an ink stroke uses i + 2 for both.
std::string write_drawing(const orlith_model::sheet::Sheet& sheet, const orlith_model::style::Theme& theme,
                          const std::vector<Obj>& objects);

struct AnchorTags {
    std::string open;   // the start tag with its from and to markers
    std::string close;  // "</xdr:twoCellAnchor>"
};

// The two-cell anchor around an object; editAs follows the anchor's mode.
AnchorTags anchor_open(const orlith_model::sheet::Sheet& sheet, const orlith_model::features::Anchor& anchor);

// The transform element `tag` ("xdr:xfrm" or "a:xfrm") holding the object's size; its
// offset is always 0 0, since the anchor alone places the object.
std::string xfrm(const orlith_model::features::Anchor& anchor, std::string_view tag);

}  // namespace orlith_xlsx::drawing
