#pragma once

// The document form of page setup: all 24 keys; each margin written from the
// float itself ("0.7"). A margin too large for a float is refused on read.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/json/record.h"
#include "orlith_core/result.h"
#include "orlith_model/features/print_settings.h"

namespace orlith_core::json {

template <>
struct Enum<orlith_model::features::Orientation> {
    static constexpr std::string_view tags[] = {"Portrait", "Landscape"};
};

template <>
struct Codec<orlith_model::features::PrintSettings> {
    static void write(Sink& sink, const orlith_model::features::PrintSettings& settings);
    static void read(Source& source, orlith_model::features::PrintSettings& settings);
};

}  // namespace orlith_core::json

namespace orlith_model::doc {

// The in-memory form a command answers with: keys sorted.
orlith_core::Result<nlohmann::json> serialize(const features::PrintSettings& settings);

}  // namespace orlith_model::doc
