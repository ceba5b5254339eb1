#pragma once

#include <string>
#include <vector>

#include "char_measure.h"
#include "orlith_chart/prim.h"

namespace orlith_chart::testing {

// Compares dump(list) with tests/golden/<name>.txt: numbers within 1e-3, every
// other token exact. ORLITH_UPDATE_GOLDEN=1 rewrites the file instead, for review
// in the diff.
void expect_golden(const std::string& name, const std::vector<Prim>& list);

}  // namespace orlith_chart::testing
