#pragma once

#include <optional>
#include <string_view>

#include "orlith_core/date.h"
#include "orlith_core/value.h"

namespace orlith_core::parse {

// A number read from text, with the number-format code the text implies
// ("0%", "\"$\"#,##0.00", "m/d/yyyy", ...; static text), if any.
struct Numeric {
    double number = 0;
    std::optional<std::string_view> code;
};

// A cell entry read as a value (never an array) and its implied code.
struct Parsed {
    value::Value value;
    std::optional<std::string_view> code;
};

// Reads a typed cell entry: empty, 'text, TRUE/FALSE, an error literal, a number,
// percentage, currency, fraction, time or date; anything else stays text as typed.
// A non-finite reading (the word nan in a time) gives #NUM! with its code.
// Formulas are the caller's business.
Parsed parse_input(std::string_view text, date::DateSystem system);

// Reads number-like text that the caller has trimmed. The number may be NaN or
// infinite when a fraction or time part is the word nan or inf.
std::optional<Numeric> parse_numeric(std::string_view text, date::DateSystem system);

// The number of trimmed text read under D1900; none when it reads as nothing
// or as a non-finite number.
std::optional<double> parse_number_text(std::string_view text);

}  // namespace orlith_core::parse
