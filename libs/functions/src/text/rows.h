#pragma once

#include <span>
#include <type_traits>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/util.h"

namespace orlith_functions::text {

// A body as a registered row: its value passed through `util::finish`.
template <auto BODY>
orlith_core::value::Value finished(std::span<const Arg> args, Ctx& ctx) {
    if constexpr (std::is_invocable_v<decltype(BODY), std::span<const Arg>, Ctx&>)
        return util::finish(BODY(args, ctx));
    else
        return util::finish(BODY(args));
}

}  // namespace orlith_functions::text
