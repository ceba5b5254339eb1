#pragma once

#include <string>
#include <vector>

#include "orlith_chart/prim.h"

namespace orlith_chart::testing {

// Compares dump(list) with tests/golden/<name>.txt: numbers within 1e-3, every
// other token exact. ORLITH_UPDATE_GOLDEN=1 rewrites the file instead, for review
// in the diff.
void expect_golden(const std::string& name, const std::vector<Prim>& list);

// width = 0.5 × size × characters: the one measure the chart tests share.
class CharMeasure : public Measure {
public:
    float text_width(std::string_view text, bool bold, float size) const override;
    mutable std::size_t calls = 0;
};

}  // namespace orlith_chart::testing
