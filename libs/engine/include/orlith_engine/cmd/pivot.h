#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::pivot {

// The rows of the pivot table commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::pivot
