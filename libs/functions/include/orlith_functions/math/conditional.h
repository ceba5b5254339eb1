#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The maths rows that aggregate the cells meeting conditions: SUMIF and its kin.
namespace orlith_functions::math {

// Which cells of a rows x cols grid meet every (criteria range, criterion) pair
// so far, one byte per cell in row-major order. Cells past the data of every range
// (only a malformed array claims them) are all blank, so they share one answer:
// `blank_tail` of them meet every condition, 0 or all. When an index of a
// criteria range answered, `met` lists the cells meeting every pair instead,
// ascending, and the bytes are left empty.
struct CriteriaMask {
    std::vector<std::uint8_t> cells;
    std::size_t blank_tail = 0;
    std::optional<std::vector<std::uint32_t>> met;
};

// The numbers SUMIF and AVERAGEIF take: from the value range (argument 2, else the
// criteria range) where the criteria range's cell at the same position matches.
// Equality criteria ask ctx for an index of the criteria range.
orlith_core::value::ErrorOr<std::vector<double>> if_numbers(std::span<const Arg> args, Ctx& ctx);
// The mask of the pairs from argument `first` on, each range rows x cols. One pair
// refuses a criterion over 255 UTF-16 units; several use the first 255 of each.
orlith_core::value::ErrorOr<CriteriaMask> criteria_mask(std::span<const Arg> args, std::size_t first,
                                                        std::size_t rows, std::size_t cols, Ctx& ctx);
// The numbers of the value range (argument 0) where every pair from argument 1 on matches.
orlith_core::value::ErrorOr<std::vector<double>> ifs_numbers(std::span<const Arg> args, Ctx& ctx);

orlith_core::value::Value sumif(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value sumifs(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value countif(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value countifs(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value averageif(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value averageifs(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value maxifs(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value minifs(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::math
