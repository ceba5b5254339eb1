/*
 * Lets tests run outside programs on written files and skip when one is not installed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "command_output.h"

namespace orlith_pdf_test {

using orlith_test::command_output;

inline bool installed(const std::string& program) { return !command_output("command -v " + program + " 2>/dev/null").empty(); }

// qpdf's check of a written file finds no fault and no warning.
inline void expect_qpdf_passes(const std::string& path) {
    // The exit status is echoed into the output so that the text alone shows it.
    const std::string out = command_output("qpdf --check '" + path + "' 2>&1; echo \"exit $?\"");
    EXPECT_NE(out.find("No syntax or stream encoding errors found"), std::string::npos) << out;
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

}  // namespace orlith_pdf_test

// Use it directly in a test body or SetUp, since GTEST_SKIP returns from the enclosing function.
#define SKIP_WITHOUT(program) \
    if (!orlith_pdf_test::installed(program)) GTEST_SKIP() << program " is not installed (scripts/setup installs it)"
