#include "orlith_engine/cmd/draw.h"

namespace orlith_engine::cmd::draw {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::draw
