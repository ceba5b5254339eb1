#pragma once

#include <span>
#include <string_view>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd {

// The process-wide command table, built on first use and never changed after.
std::span<const CommandSpec> command_specs();

// The first row whose identifier is `id`, byte for byte; null when none is.
const CommandSpec* find_command(std::span<const CommandSpec> table, std::string_view id);
const CommandSpec* find_command(std::string_view id);

}  // namespace orlith_engine::cmd
