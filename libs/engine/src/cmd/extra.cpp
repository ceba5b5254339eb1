#include "orlith_engine/cmd/extra.h"

namespace orlith_engine::cmd::extra {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::extra
