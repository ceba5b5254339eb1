#pragma once

// The JSON forms of data-validation rules and their enumerations, for the
// document (json::to_text, json::from_text) and for in-memory values
// (json::to_value, json::from_value in orlith_core/json/value.h).

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/doc/cf_operator.h"
#include "orlith_model/features/validation.h"

namespace orlith_core::json {

template <>
struct Enum<orlith_model::features::ValidationKind> {
    static constexpr std::string_view tags[] = {"Any", "Whole", "Decimal", "List",
                                                "Date", "Time", "TextLength", "Custom"};
};

// Error styles are tagged by their names.
template <>
struct Enum<orlith_model::features::ErrorStyle> {
    static constexpr const auto& tags = orlith_model::features::ERROR_STYLE_NAMES;
};

// Every one of the fourteen keys is written; all but "f2" are required on read.
template <>
struct Codec<orlith_model::features::Validation> {
    static void write(Sink& sink, const orlith_model::features::Validation& rule);
    static void read(Source& source, orlith_model::features::Validation& rule);
};

}  // namespace orlith_core::json
