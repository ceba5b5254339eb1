#pragma once

#include <optional>
#include <string_view>

#include "orlith_model/features/cf_operator.h"

namespace orlith_engine::cmd {

// The operator words conditional-format and validation rules take: each names one
// comparison, with the long spellings ("greaterThan") beside the short ones.
std::optional<orlith_model::features::CfOperator> comparison_named(std::string_view word);

}  // namespace orlith_engine::cmd
