#pragma once

// The comparison operator's JSON form: its tag, in the document and in memory.

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/features/cf_operator.h"

template <>
struct orlith_core::json::Enum<orlith_model::features::CfOperator> {
    static constexpr std::string_view tags[] = {"Between", "NotBetween", "Equal",          "NotEqual",
                                                "Greater", "Less",       "GreaterOrEqual", "LessOrEqual"};
};
