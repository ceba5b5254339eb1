#pragma once

#include <nlohmann/json.hpp>

#include "orlith_core/json/value.h"
#include "orlith_core/result.h"

namespace orlith_model::doc {

// A record's in-memory form, as the serialize functions give it.
template <typename T>
orlith_core::Result<nlohmann::json> value_form(const T& record) {
    nlohmann::json out;
    auto written = orlith_core::json::to_value(record, out);
    if (!written) return orlith_core::fail(written.error());
    return out;
}

}  // namespace orlith_model::doc
