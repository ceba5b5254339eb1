#pragma once

#include <cstddef>
#include <string>

#include "orlith_core/result.h"

namespace orlith_formula::parser {

// Why a formula did not read: an English message and a byte offset into the
// formula text without its leading "=". Its display text is the message alone.
struct ParseError {
    std::string message;
    std::size_t pos = 0;

    friend bool operator==(const ParseError&, const ParseError&) = default;
};

// A value, or the ParseError that stopped reading.
template <typename T>
using Parsed = orlith_core::Result<T, ParseError>;

}  // namespace orlith_formula::parser
