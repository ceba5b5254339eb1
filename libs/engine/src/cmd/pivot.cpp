#include "orlith_engine/cmd/pivot.h"

namespace orlith_engine::cmd::pivot {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::pivot
