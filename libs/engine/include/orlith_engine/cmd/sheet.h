#pragma once

#include <optional>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_formula/adjust.h"

namespace orlith_engine::cmd::sheet {

// The rows of the sheet structure commands, in table order.
std::vector<CommandSpec> specs();

// The range carried through a structural edit of its own sheet, normalised;
// none when the edit deletes it.
std::optional<orlith_core::addr::RangeRef> map_range(const orlith_core::addr::RangeRef& range,
                                                     const orlith_formula::adjust::Edit& edit);

}  // namespace orlith_engine::cmd::sheet
