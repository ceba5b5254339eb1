#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::whatif {

// The rows of the what-if commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::whatif
