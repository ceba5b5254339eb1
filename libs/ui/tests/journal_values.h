#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"

// The journal's entries from `mark` on as (command, parameters) values, to compare whole.
inline std::vector<std::pair<std::string, nlohmann::json>> journal_values(const orlith_engine::Session& session,
                                                                          std::size_t mark = 0) {
    std::vector<std::pair<std::string, nlohmann::json>> values;
    for (std::size_t i = mark; i < session.journal.size(); ++i)
        values.emplace_back(session.journal[i].first, *session.journal[i].second);
    return values;
}
