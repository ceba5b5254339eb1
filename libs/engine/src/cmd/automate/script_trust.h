#pragma once

#include <cstdint>
#include <string>

namespace orlith_engine::cmd::automate {

// Scripts that came with an opened file can open links and read and write
// files. Such a document's scripts run only once the user allows them, once for
// the document's life; a script saved in this session runs freely while
// unchanged. Kept by document id, which is unique for the process's life.

// The document was read from a file: its stored scripts ask before they run.
void distrust_stored_scripts(std::uint64_t doc);
// A new window of `source` shares its answer.
void share_script_trust(std::uint64_t source, std::uint64_t window);

// True while a script's steps run on this thread: a link a step opens is asked
// about first, as a click on it is.
bool script_running() noexcept;

}  // namespace orlith_engine::cmd::automate
