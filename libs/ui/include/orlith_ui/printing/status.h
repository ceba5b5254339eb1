#pragma once

#include <string>

namespace orlith_ui::printing {

// How the last print job ended, as the File view reports it.
struct Status {
    std::string name;  // "submitting", "submitted", "failed", …
    std::string detail;
    bool operator==(const Status&) const = default;
};

}  // namespace orlith_ui::printing
