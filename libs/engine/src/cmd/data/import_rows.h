#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"

namespace orlith_engine::cmd::data {

// What an import writes: the header row first, then one row per record.
struct ImportRows {
    nlohmann::json rows = nlohmann::json::array();
    std::size_t cols = 1;  // the longest row, at least 1
    bool truncated = false;  // the reader left records or fields out
    std::uint64_t texts_cut = 0;  // texts cut to the longest cell text
};

// A JSON array of objects when the text starts with "[" after white space,
// else delimited text ("delimiter", else a tab when the first line holds one,
// else a comma).
orlith_core::Result<ImportRows, EngineError> import_rows(std::span<const std::uint8_t> bytes,
                                                         const nlohmann::json& params);

}  // namespace orlith_engine::cmd::data
