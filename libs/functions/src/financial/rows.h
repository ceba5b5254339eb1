/*
 * Declares the row functions that specs.cpp puts in its table through util::finished. They share
 * one signature, which takes the argument span and the context and returns a number or a cell
 * error. Because the wrapper turns that result into the cell value, a row returns its raw number
 * or error.
 */
#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// Rows of the table defined outside specs.cpp; each gives its result before the
// table's finishing.
namespace orlith_functions::financial::rows {

using Result = orlith_core::value::ErrorOr<double>;
using Args = std::span<const Arg>;

Result sln(Args args, Ctx& ctx);
Result syd(Args args, Ctx& ctx);
Result db(Args args, Ctx& ctx);
Result ddb(Args args, Ctx& ctx);
Result vdb(Args args, Ctx& ctx);
Result amorlinc(Args args, Ctx& ctx);
Result amordegrc(Args args, Ctx& ctx);
Result dollarde(Args args, Ctx& ctx);
Result dollarfr(Args args, Ctx& ctx);
Result euroconvert(Args args, Ctx& ctx);

Result disc(Args args, Ctx& ctx);
Result pricedisc(Args args, Ctx& ctx);
Result yielddisc(Args args, Ctx& ctx);
Result intrate(Args args, Ctx& ctx);
Result received(Args args, Ctx& ctx);
Result tbillprice(Args args, Ctx& ctx);
Result tbillyield(Args args, Ctx& ctx);
Result tbilleq(Args args, Ctx& ctx);
Result pricemat(Args args, Ctx& ctx);
Result yieldmat(Args args, Ctx& ctx);
Result price(Args args, Ctx& ctx);
Result yield(Args args, Ctx& ctx);
Result duration(Args args, Ctx& ctx);
Result mduration(Args args, Ctx& ctx);

// The ODDF rows take four leading dates and the ODDL rows three, so the later arguments shift by
// one position.
Result oddfprice(Args args, Ctx& ctx);
Result oddfyield(Args args, Ctx& ctx);
Result oddlprice(Args args, Ctx& ctx);
Result oddlyield(Args args, Ctx& ctx);

}  // namespace orlith_functions::financial::rows
