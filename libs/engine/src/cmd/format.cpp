#include "orlith_engine/cmd/format.h"

namespace orlith_engine::cmd::format {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::format
