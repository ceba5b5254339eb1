#include "orlith_xlsx/xls/invalid.h"

#include <string>

namespace orlith_xlsx::xls {

IoError invalid(std::string_view message) { return IoError::invalid("XLS: " + std::string(message)); }

}  // namespace orlith_xlsx::xls
