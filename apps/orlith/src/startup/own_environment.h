#pragma once

#include <optional>
#include <string>

namespace orlith {

// The environment as start-up reads it. The control token is taken out of the
// process's own environment, so no program this one starts (a browser, the
// spooler tools, the file chooser, whatever a library runs) inherits it.
class OwnEnvironment {
public:
    // Call before the first thread starts: changing the environment races with
    // every reader of it.
    static OwnEnvironment take();

    // The value of `name`, the taken token included; null when unset.
    const char* get(const char* name) const;

private:
    std::optional<std::string> token_;
};

}  // namespace orlith
