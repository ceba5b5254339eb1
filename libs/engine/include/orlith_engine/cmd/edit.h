#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::edit {

// The rows of the editing commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::edit
