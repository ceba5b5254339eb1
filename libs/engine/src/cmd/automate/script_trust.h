#pragma once

#include <map>
#include <string>

#include "orlith_engine/doc_state.h"

namespace orlith_engine::cmd::automate {

// Scripts that came with an opened file can open links and read and write
// files. Such a document's scripts run only once the user allows them, once for
// the open document (a closed and reopened file asks again); a script saved in
// this session runs freely while unchanged.
struct StoredScriptTrust {
    bool allowed = false;
    std::map<std::string, std::string> own;  // saved in this session: name → the steps' JSON text
};

// The document was read from a file: its stored scripts ask before they run.
void distrust_stored_scripts(DocState& doc);

// True while a script's steps run on this thread: a link a step opens is asked
// about first, as a click on it is.
bool script_running() noexcept;

}  // namespace orlith_engine::cmd::automate
