#include "orlith_functions/stat.h"

namespace orlith_functions::stat {

std::span<const FnSpec> specs() { return {}; }

}  // namespace orlith_functions::stat
