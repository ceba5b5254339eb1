#pragma once

#include <initializer_list>

#include <nlohmann/json.hpp>

namespace orlith_engine::sample {

// A block of values for "range.setValues" with one text per row.
inline nlohmann::json column_block(std::initializer_list<const char*> texts) {
    nlohmann::json block = nlohmann::json::array();
    for (const char* text : texts) block.push_back(nlohmann::json::array({text}));
    return block;
}

}  // namespace orlith_engine::sample
