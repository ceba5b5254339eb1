#include "orlith_engine/cmd/whatif.h"

namespace orlith_engine::cmd::whatif {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::whatif
