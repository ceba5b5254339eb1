#include "orlith_engine/cmd/file.h"

namespace orlith_engine::cmd::file {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::file
