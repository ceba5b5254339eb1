#include "orlith_engine/cmd/inspect.h"

namespace orlith_engine::cmd::inspect {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::inspect
