#pragma once

#include <cstddef>
#include <string_view>

#include "orlith_chart/prim.h"

namespace orlith_chart::testing {

// width = 0.5 × size × characters: the one measure the chart tests and the gallery share.
class CharMeasure : public Measure {
public:
    float text_width(std::string_view text, bool bold, float size) const override;
    mutable std::size_t calls = 0;
};

}  // namespace orlith_chart::testing
