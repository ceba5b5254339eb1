#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_core/result.h"

namespace orlith_print::child {

// A started program and the parent's ends of its pipes (-1 where none).
struct Child {
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    int error = -1;
};

// The inherited environment with these NAME=value entries put in place of any
// of the same names.
std::vector<std::string> environment_with(const std::vector<std::string>& overrides);

// Starts `program` (PATH lookup, no shell) with `args` after its name. Standard
// output is always a pipe; input and error are pipes when asked, else
// /dev/null. `environment` none: the inherited one. The system's text on failure.
orlith_core::Result<Child> start(const std::string& program, const std::vector<std::string>& args,
                                 const std::optional<std::vector<std::string>>& environment, bool input_pipe,
                                 bool error_pipe);

// Reads the output and error pipes to their ends at once, so that neither
// fills and stalls the child; closes both. The system's text on failure.
orlith_core::Result<void> drain(Child& child, std::string& output, std::string& error);

// Reaps the child through interruptions: its exit status, -1 when a signal
// ended it; none when waiting failed.
std::optional<int> wait(pid_t pid);

void close_fd(int& fd);

}  // namespace orlith_print::child
