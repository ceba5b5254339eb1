#pragma once

#include <string>

#include "orlith_core/value.h"

namespace orlith_engine::cmd::data {

// A cell value as text: errors as their literal ("#N/A"), arrays by their first element.
inline std::string value_text(const orlith_core::value::Value& value) {
    auto text = value.to_text();
    return text ? std::move(text).value() : orlith_core::value::Value::error(text.error()).display();
}

}  // namespace orlith_engine::cmd::data
