/*
 * Gives the JSON engine the sparkline kinds as a tag list, and read and write pairs for a
 * sparkline and for the SparklineGroupKept record. The pairs are declared here and defined
 * elsewhere.
 */
#pragma once

// The document form of sparklines (json::to_text, json::from_text and the
// in-memory values of orlith_core/json/value.h).

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/features/sparkline.h"

namespace orlith_core::json {

template <>
struct Enum<orlith_model::features::SparklineKind> {
    // Index 0 is "Line", 1 "Column" and 2 "WinLoss"; the order has to stay that of SparklineKind.
    static constexpr std::string_view tags[] = {"Line", "Column", "WinLoss"};
};

template <>
struct Codec<orlith_model::features::SparklineGroupKept> {
    static void write(Sink& sink, const orlith_model::features::SparklineGroupKept& kept);
    static void read(Source& source, orlith_model::features::SparklineGroupKept& kept);
};

template <>
struct Codec<orlith_model::features::Sparkline> {
    static void write(Sink& sink, const orlith_model::features::Sparkline& sparkline);
    static void read(Source& source, orlith_model::features::Sparkline& sparkline);
};

}  // namespace orlith_core::json
