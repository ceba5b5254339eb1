#pragma once

#include <vector>

#include "reference_charts.h"

// One small chart of each chart kind over the same four series, named kind_<Kind>.
std::vector<orlith_chart::testing::ReferenceChart> every_kind();
