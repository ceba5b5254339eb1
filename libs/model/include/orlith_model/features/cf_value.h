#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_model/style/color.h"

namespace orlith_model::features {

// The kinds of threshold; CfValueKind names them as its members.
namespace cf_value_kind {

struct Min {
    bool operator==(const Min&) const = default;
};
struct Max {
    bool operator==(const Max&) const = default;
};
struct Number {
    double value = 0.0;
    bool operator==(const Number&) const = default;
};
struct Percent {
    double value = 0.0;  // 0 to 100 between the smallest and largest number
    bool operator==(const Percent&) const = default;
};
struct Percentile {
    double value = 0.0;
    bool operator==(const Percentile&) const = default;
};
struct Formula {
    std::string text;  // a leading "=" is optional
    bool operator==(const Formula&) const = default;
};

}  // namespace cf_value_kind

// One threshold of a colour scale, a data bar or an icon set.
struct CfValueKind : std::variant<cf_value_kind::Min, cf_value_kind::Max, cf_value_kind::Number, cf_value_kind::Percent,
                                  cf_value_kind::Percentile, cf_value_kind::Formula> {
    using Min = cf_value_kind::Min;
    using Max = cf_value_kind::Max;
    using Number = cf_value_kind::Number;
    using Percent = cf_value_kind::Percent;
    using Percentile = cf_value_kind::Percentile;
    using Formula = cf_value_kind::Formula;

    using variant::variant;

    bool operator==(const CfValueKind&) const = default;
};

// A colour-scale stop: cells meeting the threshold take the colour.
using ColorScaleStop = std::pair<CfValueKind, style::Color>;

// The thresholds of an icon set whose own list does not fit: Percent 0, 100/n,
// ... for the n icons that the set name's leading digit gives (3 to 5; 3 when the
// name starts with anything but an ASCII digit).
std::vector<CfValueKind> default_icon_thresholds(std::string_view set);

}  // namespace orlith_model::features
