#include "orlith_engine/cmd/review.h"

namespace orlith_engine::cmd::review {

std::vector<CommandSpec> specs() { return {}; }

}  // namespace orlith_engine::cmd::review
