#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_model/features/anchor.h"

namespace orlith_model::features {

// A box of buttons that filters a table column by the items picked.
struct Slicer {
    std::uint32_t id = 0;
    std::string table;
    std::string column;
    std::string caption;  // empty: the column's name is shown
    Anchor anchor;
    std::optional<std::vector<std::string>> selected;  // absent: no filter; empty: no item picked
    std::uint32_t columns = 0;                         // button columns; drawing treats 0 as 1

    bool operator==(const Slicer&) const = default;
};

}  // namespace orlith_model::features
