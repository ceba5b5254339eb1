#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orlith_core/shared.h"
#include "orlith_model/style/color.h"
#include "orlith_model/features/cf_operator.h"
#include "orlith_model/features/cf_value.h"
#include "orlith_model/style/style.h"

namespace orlith_model::features {

// The formatting a matching cell takes, held in its own allocation so that a
// rule stays small; copies share it until one of them is changed.
struct RuleStyle {
    orlith_core::Shared<style::Style> value;

    friend bool operator==(const RuleStyle& a, const RuleStyle& b) {
        return a.value.ptr_eq(b.value) || *a.value == *b.value;
    }
};

// The eighteen kinds of rule; CfRule names them as its members.
namespace cf_rule {

struct CellIs {
    CfOperator op = CfOperator::Between;
    std::string a;                 // formula text of the first bound
    std::optional<std::string> b;  // the second bound of Between and NotBetween
    RuleStyle style;
    bool operator==(const CellIs&) const = default;
};
struct Expression {
    std::string formula;
    RuleStyle style;
    bool operator==(const Expression&) const = default;
};
struct ContainsText {
    std::string text;
    RuleStyle style;
    bool operator==(const ContainsText&) const = default;
};
struct NotContainsText {
    std::string text;
    RuleStyle style;
    bool operator==(const NotContainsText&) const = default;
};
struct BeginsWith {
    std::string text;
    RuleStyle style;
    bool operator==(const BeginsWith&) const = default;
};
struct EndsWith {
    std::string text;
    RuleStyle style;
    bool operator==(const EndsWith&) const = default;
};
struct Blanks {
    RuleStyle style;
    bool operator==(const Blanks&) const = default;
};
struct NoBlanks {
    RuleStyle style;
    bool operator==(const NoBlanks&) const = default;
};
struct Errors {
    RuleStyle style;
    bool operator==(const Errors&) const = default;
};
struct NoErrors {
    RuleStyle style;
    bool operator==(const NoErrors&) const = default;
};
struct Duplicate {
    RuleStyle style;
    bool operator==(const Duplicate&) const = default;
};
struct Unique {
    RuleStyle style;
    bool operator==(const Unique&) const = default;
};
struct Top10 {
    bool bottom = false;
    bool percent = false;
    std::uint32_t rank = 0;
    RuleStyle style;
    bool operator==(const Top10&) const = default;
};
struct AboveAverage {
    bool below = false;
    bool equal = false;
    std::uint8_t std_dev = 0;
    RuleStyle style;
    bool operator==(const AboveAverage&) const = default;
};
struct TimePeriod {
    std::string period;  // "today", "last7Days", "thisMonth", ...
    RuleStyle style;
    bool operator==(const TimePeriod&) const = default;
};
struct ColorScale {
    std::vector<ColorScaleStop> stops;  // lowest threshold first
    bool operator==(const ColorScale&) const = default;
};
struct DataBar {
    CfValueKind min;
    CfValueKind max;
    style::Color color;
    bool gradient = false;
    bool show_value = false;
    bool operator==(const DataBar&) const = default;
};
struct IconSet {
    std::string set;  // the leading digit gives the number of icons
    std::vector<CfValueKind> thresholds;
    bool reverse = false;
    bool show_value = false;
    // Indexes into `thresholds`, ascending, of the limits a value must exceed
    // rather than only reach.
    std::vector<std::uint32_t> exceed{};
    bool operator==(const IconSet&) const = default;
};

}  // namespace cf_rule

// What a cell must satisfy and how a matching cell looks: eighteen kinds.
struct CfRule
    : std::variant<cf_rule::CellIs, cf_rule::Expression, cf_rule::ContainsText, cf_rule::NotContainsText,
                   cf_rule::BeginsWith, cf_rule::EndsWith, cf_rule::Blanks, cf_rule::NoBlanks, cf_rule::Errors,
                   cf_rule::NoErrors, cf_rule::Duplicate, cf_rule::Unique, cf_rule::Top10, cf_rule::AboveAverage,
                   cf_rule::TimePeriod, cf_rule::ColorScale, cf_rule::DataBar, cf_rule::IconSet> {
    using CellIs = cf_rule::CellIs;
    using Expression = cf_rule::Expression;
    using ContainsText = cf_rule::ContainsText;
    using NotContainsText = cf_rule::NotContainsText;
    using BeginsWith = cf_rule::BeginsWith;
    using EndsWith = cf_rule::EndsWith;
    using Blanks = cf_rule::Blanks;
    using NoBlanks = cf_rule::NoBlanks;
    using Errors = cf_rule::Errors;
    using NoErrors = cf_rule::NoErrors;
    using Duplicate = cf_rule::Duplicate;
    using Unique = cf_rule::Unique;
    using Top10 = cf_rule::Top10;
    using AboveAverage = cf_rule::AboveAverage;
    using TimePeriod = cf_rule::TimePeriod;
    using ColorScale = cf_rule::ColorScale;
    using DataBar = cf_rule::DataBar;
    using IconSet = cf_rule::IconSet;

    using variant::variant;

    bool operator==(const CfRule&) const = default;
};

static_assert(sizeof(CfRule) <= 128, "a rule keeps its style boxed");

}  // namespace orlith_model::features
