#pragma once

#include <cstdint>
#include <string_view>

namespace orlith_numfmt {

// The category of a format, as the ribbon and fill-series detection see it.
enum class FormatKind : std::uint8_t {
    General, Number, Currency, Accounting, Date, Time, Percentage, Fraction, Scientific, Text, Special, Custom
};

// The variant name, "Currency".
std::string_view name(FormatKind kind) noexcept;

}  // namespace orlith_numfmt
