#include "orlith_engine/cmd/edit.h"

namespace orlith_engine::cmd::edit {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::edit
