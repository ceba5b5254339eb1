#include "orlith_engine/cmd/formulas.h"

namespace orlith_engine::cmd::formulas {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::formulas
