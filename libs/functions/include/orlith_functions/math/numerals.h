#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The maths rows that write and read numerals: Roman and in a radix.
namespace orlith_functions::math {

// One letter, or a subtractive pair such as IV, with its value.
struct RomanToken {
    std::array<char, 2> letters{};
    std::uint8_t length = 0;
    std::uint16_t value = 0;

    std::string_view text() const noexcept { return {letters.data(), length}; }
};

// ROMAN's tokens for a form (0 to 4), largest value first; none for another form.
std::span<const RomanToken> roman_tokens(std::size_t form) noexcept;

orlith_core::value::Value roman(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value arabic(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value base(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value decimal(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::math
