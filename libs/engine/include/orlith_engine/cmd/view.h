#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::view {

// The rows of the view and page-setup commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::view
