#include "orlith_engine/cmd/insert.h"

namespace orlith_engine::cmd::insert {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::insert
