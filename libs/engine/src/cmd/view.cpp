#include "orlith_engine/cmd/view.h"

namespace orlith_engine::cmd::view {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::view
