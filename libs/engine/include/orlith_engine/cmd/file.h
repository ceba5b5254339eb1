#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::file {

// The rows of the file commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::file
