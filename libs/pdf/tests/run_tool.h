#pragma once

#include <cstdio>
#include <string>

namespace orlith_pdf_test {

// What a shell command prints on its standard output.
inline std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "(cannot run)";
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    pclose(pipe);
    return out;
}

inline bool installed(const std::string& program) { return !run("command -v " + program + " 2>/dev/null").empty(); }

}  // namespace orlith_pdf_test

#define SKIP_WITHOUT(program) \
    if (!orlith_pdf_test::installed(program)) GTEST_SKIP() << program " is not installed (scripts/setup installs it)"
