#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/text/helpers.h"

// Numbers read from text and values written as text.
namespace orlith_functions::text {

// Text is read like typed input in the workbook's date system.
Result value(std::span<const Arg> args, Ctx& ctx);
Result numbervalue(std::span<const Arg> args, Ctx& ctx);
Result fixed(std::span<const Arg> args);
// DOLLAR and USDOLLAR.
Result dollar(std::span<const Arg> args);
Result bahttext(std::span<const Arg> args);
Result valuetotext(std::span<const Arg> args);
Result arraytotext(std::span<const Arg> args);

// The magnitude of x with max(decimals, 0) places of its exact decimal
// expansion, "," between groups of three integer digits when grouping.
std::string format_fixed(double x, std::int64_t decimals, bool grouping);
// The Thai words of the ASCII digits in `digits`.
std::string thai_number(std::string_view digits);
// One scalar as VALUETOTEXT writes it; strict quotes texts.
std::string value_text(const orlith_core::value::Value& v, bool strict);

}  // namespace orlith_functions::text
