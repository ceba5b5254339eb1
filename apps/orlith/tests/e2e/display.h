#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace orlith_e2e {

inline bool has_display() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

inline bool in_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace orlith_e2e

// Skips a test that needs an X display when there is none; CI must have one.
#define ORLITH_E2E_NEEDS_DISPLAY()                                                              \
    do {                                                                                        \
        if (!orlith_e2e::has_display()) {                                                       \
            if (orlith_e2e::in_ci()) FAIL() << "CI runs these tests under xvfb-run: no DISPLAY"; \
            GTEST_SKIP() << "no X display (DISPLAY unset) and no xvfb-run: window tests skipped"; \
        }                                                                                       \
    } while (false)

// Skips a test that needs a program or service that is not there; CI must have
// it (scripts/setup installs it), so there the test fails.
#define ORLITH_E2E_NEEDS(present, what)                            \
    do {                                                           \
        if (!(present)) {                                          \
            if (orlith_e2e::in_ci()) FAIL() << what << " under CI"; \
            GTEST_SKIP() << what;                                  \
        }                                                          \
    } while (false)
