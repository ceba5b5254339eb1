#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace orlith_fuzz {

// A broken property: says which and stops, so libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

}  // namespace orlith_fuzz
