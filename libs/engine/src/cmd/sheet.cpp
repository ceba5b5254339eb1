#include "orlith_engine/cmd/sheet.h"

namespace orlith_engine::cmd::sheet {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::sheet
