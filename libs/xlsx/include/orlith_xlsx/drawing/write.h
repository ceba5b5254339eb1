#pragma once

#include <string>
#include <variant>
#include <vector>

#include "orlith_model/features/chart.h"
#include "orlith_model/features/drawing.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/style/theme.h"

namespace orlith_xlsx::drawing {

// One object of a drawing part, with the relationship id of its media or chart part
// (empty for shapes).
struct Obj {
    enum class Kind { Picture, Chart, Shape };
    Kind kind = Kind::Picture;
    std::variant<orlith_model::features::Image, orlith_model::features::Chart, orlith_model::features::Shape> object;
    std::string rel_id;
};

// The drawing part. Drawings are not written yet: the part is well formed and shows nothing.
std::string write_drawing(const orlith_model::sheet::Sheet& sheet, const orlith_model::style::Theme& theme,
                          const std::vector<Obj>& objects);

}  // namespace orlith_xlsx::drawing
