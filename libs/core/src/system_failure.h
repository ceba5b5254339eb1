#pragma once

#include <cstring>
#include <string>

#include "orlith_core/result.h"

namespace orlith_core {

// "<name>: <the system's text for error>", how file failures read.
inline Failure system_failure(const std::string& name, int error) { return fail(name + ": " + std::strerror(error)); }

}  // namespace orlith_core
