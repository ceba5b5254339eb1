#pragma once

#include <string_view>

#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::xls {

// A not-a-valid-spreadsheet error whose text is "XLS: " and the message.
IoError invalid(std::string_view message);

}  // namespace orlith_xlsx::xls
