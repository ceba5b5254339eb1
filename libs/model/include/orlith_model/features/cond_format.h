#pragma once

#include <cstdint>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/features/cf_rule.h"

namespace orlith_model::features {

// One rule bound to cells. Rules apply in ascending priority, list order among equals.
struct CondFormat {
    std::vector<orlith_core::addr::RangeRef> ranges;  // the first range's start is the rule's anchor
    CfRule rule;
    std::uint32_t priority = 0;
    bool stop_if_true = false;

    bool operator==(const CondFormat&) const = default;
};

}  // namespace orlith_model::features
