#pragma once

#include <cstdint>
#include <span>

#include "orlith_core/compare.h"
#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// SORT, SORTBY and UNIQUE, and the order of sort keys they and GROUPBY share.
namespace orlith_functions::dynamic {

// One sort key against another, ascending for order 1 and descending for -1:
// blanks come last either way, two errors are equal, all else by `compare`.
orlith_core::value::Ordering compare_key(const orlith_core::value::Value& a, const orlith_core::value::Value& b,
                                         std::int64_t order) noexcept;

// Key lists compared key by key with one order each; the first difference decides.
orlith_core::value::Ordering compare_keys(std::span<const orlith_core::value::Value> a,
                                          std::span<const orlith_core::value::Value> b,
                                          std::span<const std::int64_t> orders) noexcept;

orlith_core::value::ErrorOr<orlith_core::value::Value> sort(std::span<const Arg> args);
orlith_core::value::ErrorOr<orlith_core::value::Value> sortby(std::span<const Arg> args);
orlith_core::value::ErrorOr<orlith_core::value::Value> unique(std::span<const Arg> args);

}  // namespace orlith_functions::dynamic
