#pragma once

#include <span>
#include <type_traits>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/util.h"

namespace orlith_functions::util {

// A body as a registered row: its value passed through `finish`, a numeric
// outcome through `finish_number`. The body takes the context or not.
template <auto BODY>
orlith_core::value::Value finished(std::span<const Arg> args, Ctx& ctx) {
    const auto outcome = [&] {
        if constexpr (std::is_invocable_v<decltype(BODY), std::span<const Arg>, Ctx&>)
            return BODY(args, ctx);
        else
            return BODY(args);
    };
    if constexpr (std::is_same_v<decltype(outcome()), orlith_core::value::ErrorOr<double>>)
        return finish_number(outcome());
    else
        return finish(outcome());
}

}  // namespace orlith_functions::util
