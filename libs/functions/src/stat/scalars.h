#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/util.h"

namespace orlith_functions::stat {

// Arguments first .. first + N − 1 read as numbers in order; the first coercion
// error met is the result.
template <std::size_t N>
orlith_core::value::ErrorOr<std::array<double, N>> scalars(std::span<const Arg> args, std::size_t first = 0) {
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const orlith_core::value::ErrorOr<double> x = util::num(args, first + i);
        if (!x) return x.error();
        out[i] = x.value();
    }
    return out;
}

// An optional argument is used when it is there and either not empty or read
// from a cell.
inline bool given(std::span<const Arg> args, std::size_t i) {
    return i < args.size() && (args[i].value.kind() != orlith_core::value::Value::Kind::Empty || args[i].from_ref);
}

}  // namespace orlith_functions::stat
