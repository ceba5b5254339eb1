#pragma once

#include "sheet_values.h"

namespace orlith_engine::testing {
using namespace orlith_testing;
}  // namespace orlith_engine::testing
