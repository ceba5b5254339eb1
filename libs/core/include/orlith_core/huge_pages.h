#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith_core::process {

// Large sheets are read in scattered order (sorting, lookups, recalculation):
// on 2 MiB pages the processor's address cache covers far more of them, which
// halves the cost of such reads in a virtual machine. Where the kernel gives
// those pages only to memory that asks ("madvise" mode), this restarts the
// program once with glibc's heap asking; glibc reads the request only from the
// environment at start. Returns when there is nothing to ask or the restart
// fails. Call first in main, before any thread starts.
void restart_asking_for_huge_pages(char** argv);

// The tunables to restart with, from the current ones (null when unset) and the
// kernel's mode line ("always [madvise] never"); none when there is nothing to
// ask: the pages come unasked or never, or the tunables already say.
std::optional<std::string> tunables_asking_for_huge_pages(const char* current, std::string_view kernel_mode);

}  // namespace orlith_core::process
