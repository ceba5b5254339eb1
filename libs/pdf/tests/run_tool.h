#pragma once

#include <string>

#include "command_output.h"

namespace orlith_pdf_test {

using orlith_test::command_output;

inline bool installed(const std::string& program) { return !command_output("command -v " + program + " 2>/dev/null").empty(); }

}  // namespace orlith_pdf_test

#define SKIP_WITHOUT(program) \
    if (!orlith_pdf_test::installed(program)) GTEST_SKIP() << program " is not installed (scripts/setup installs it)"
