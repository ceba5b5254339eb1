#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::print {

// The rows of the print and PDF commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::print
