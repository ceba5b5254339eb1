#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::extra {

// The rows of the chart design, arrange, window, script and function-library commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::extra
