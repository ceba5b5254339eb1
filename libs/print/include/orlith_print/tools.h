#pragma once

#include <string>

namespace orlith_print {

// The spooler's programs, looked up on PATH unless they hold a "/".
struct Tools {
    std::string lp = "lp";
    std::string lpstat = "lpstat";
};

}  // namespace orlith_print
