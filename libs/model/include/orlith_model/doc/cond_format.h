#pragma once

// The JSON forms of conditional formats, their rules, operators and thresholds,
// for the document (json::to_text, json::from_text) and for in-memory values
// (json::to_value, json::from_value in orlith_core/json/value.h). Stops, lists
// of thresholds and lists of conditional formats go through the engine's pair
// and list codecs.

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/doc/cf_operator.h"
#include "orlith_model/features/cf_rule.h"
#include "orlith_model/features/cf_value.h"
#include "orlith_model/features/cond_format.h"
#include "orlith_model/doc/style.h"

namespace orlith_core::json {

// "Min", "Max", or {"Number": x}, {"Percent": x}, {"Percentile": x}, {"Formula": text}.
// A non-finite number is written as 0.0 and refused on read.
template <>
struct Codec<orlith_model::features::CfValueKind> {
    static void write(Sink& sink, const orlith_model::features::CfValueKind& threshold);
    static void read(Source& source, orlith_model::features::CfValueKind& threshold);
};

// One member named by the kind, whose value holds the kind's fields.
template <>
struct Codec<orlith_model::features::CfRule> {
    static void write(Sink& sink, const orlith_model::features::CfRule& rule);
    static void read(Source& source, orlith_model::features::CfRule& rule);
};

template <>
struct Codec<orlith_model::features::CondFormat> {
    static void write(Sink& sink, const orlith_model::features::CondFormat& format);
    static void read(Source& source, orlith_model::features::CondFormat& format);
};

}  // namespace orlith_core::json
