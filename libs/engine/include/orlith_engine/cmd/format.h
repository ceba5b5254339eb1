#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::format {

// The rows of the cell formatting commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::format
