#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::sheet {

// The rows of the sheet structure commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::sheet
