#pragma once

#include <cstdint>

namespace orlith_model::features {

// How a value compares with one bound or two (conditional formats, validations).
// The two bounds of Between and NotBetween may stand in either order.
enum class CfOperator : std::uint8_t {
    Between,
    NotBetween,
    Equal,
    NotEqual,
    Greater,
    Less,
    GreaterOrEqual,
    LessOrEqual
};

}  // namespace orlith_model::features
