#include "orlith_engine/cmd/data.h"

namespace orlith_engine::cmd::data {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::data
