#pragma once

#include <string>

#include "orlith_core/value.h"

// The value as a formula constant: shortest round-trip digits, texts in double
// quotes, TRUE/FALSE, error literals, arrays in braces, nothing for empty.
std::string value_text(const orlith_core::value::Value& value);
