#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orlith_engine/cmd/data.h"

namespace orlith_engine::cmd::data {

// The order compare_lines gives, stable, found by ranking each key's values once
// (each distinct text compared once) and sorting the lines on the ranks. None
// where a key has no consistent order to rank by: a descending colour or list
// key over blanks, which keep their place against either neighbour.
std::optional<std::vector<std::uint32_t>> ranked_order(std::span<const SortKey> keys,
                                                       std::span<const KeyValue> values, bool match_case);

// Reorders the items of `order` by rank[item], stably (a counting sort); every rank is below `count`.
void sort_by_rank(std::vector<std::uint32_t>& order, std::span<const std::uint32_t> rank, std::uint32_t count);

}  // namespace orlith_engine::cmd::data
