#pragma once

#include <vector>

#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/doc_state.h"

namespace orlith_engine::cmd::extra {

// The rows of the chart design, arrange, window, script and function-library commands, in table order.
std::vector<CommandSpec> specs();

// Gives `restored` the watch list (the "_vq_watch" name) of `earlier`, so undo
// and redo never change it; copies `restored` only when the lists differ.
void keep_watch_list(const WorkbookHandle& earlier, WorkbookHandle& restored);

}  // namespace orlith_engine::cmd::extra
