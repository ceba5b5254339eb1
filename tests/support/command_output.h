#pragma once

#include <cstdio>
#include <string>

namespace orlith_test {

// What a shell command prints on its standard output; "(cannot run)" when it
// cannot be started. For tests that read the answers of outside tools.
inline std::string command_output(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "(cannot run)";
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    ::pclose(pipe);
    return out;
}

}  // namespace orlith_test
