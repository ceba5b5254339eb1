#include "orlith_engine/cmd/slicer.h"

namespace orlith_engine::cmd::slicer {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::slicer
