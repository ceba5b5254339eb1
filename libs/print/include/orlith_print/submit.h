#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "orlith_core/result.h"
#include "orlith_print/job.h"
#include "orlith_print/tools.h"

namespace orlith_print {

// Hands a finished PDF to lp on its standard input: the spooler's receipt
// (possibly empty), or a readable message. Blocks until lp has ended.
orlith_core::Result<std::string> submit_with_progress(std::span<const std::byte> document, const Job& job,
                                                      const Tools& tools = {});

// lp's standard output made into the receipt shown to the user.
std::string job_message(std::string_view output);

}  // namespace orlith_print
