#include "orlith_engine/cmd/spelling.h"

namespace orlith_engine::cmd::spelling {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::spelling
