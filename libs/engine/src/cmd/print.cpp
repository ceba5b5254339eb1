#include "orlith_engine/cmd/print.h"

namespace orlith_engine::cmd::print {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::print
