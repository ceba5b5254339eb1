#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/doc_state.h"

namespace orlith_engine::cmd::inspect {

// The labels of an undo or redo stack, most recent first, at most `limit`.
inline nlohmann::json recent_labels(const std::vector<HistoryEntry>& stack,
                                    std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    nlohmann::json out = nlohmann::json::array();
    for (auto it = stack.rbegin(); it != stack.rend() && out.size() < limit; ++it) out.push_back(it->label);
    return out;
}

}  // namespace orlith_engine::cmd::inspect
