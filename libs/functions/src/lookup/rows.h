#pragma once

#include <cstddef>
#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The family's rows and the argument rules they share.
namespace orlith_functions::lookup_family {

// An optional argument counts when present and either not blank or a blank
// read from cells; a blank written directly is an omitted argument.
bool given(std::span<const Arg> args, std::size_t i) noexcept;

// Argument 0 as a search key: an array's top-left value, a blank as 0; an error
// is the result. Then an error as argument 1 is the result.
orlith_core::value::ErrorOr<orlith_core::value::Value> read_key(std::span<const Arg> args);

orlith_core::value::Value vlookup(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value hlookup(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value lookup_vector(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value match(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value xlookup(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value xmatch(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value index(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value rows(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value columns(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value transpose(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value address(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::lookup_family
