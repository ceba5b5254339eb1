#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_core/result.h"

namespace orlith::services {

// Whether `program` names an executable file: itself when it holds a "/", else
// one on PATH.
bool on_path(const std::string& program);

// Starts `program` (looked up on PATH) with these arguments after its name,
// never through a shell; standard input and error go to /dev/null, standard
// output to `output_fd` when given. With `own_group` the child heads a process
// group of its own. The child's id, or the system's text.
orlith_core::Result<pid_t> start_program(const std::string& program, const std::vector<std::string>& args,
                                         std::optional<int> output_fd = std::nullopt, bool own_group = false);

// Waits for a started child, through interruptions: its exit status, none
// when a signal ended it.
std::optional<int> wait_for_exit(pid_t child);

// Runs `program` and waits: its standard output when it exits with status 0.
std::optional<std::string> output_of(const std::string& program, const std::vector<std::string>& args);

}  // namespace orlith::services
