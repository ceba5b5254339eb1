#pragma once

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace orlith_engine {

// One journaled run: (command, parameters). The parameters are immutable and
// shared, so a recording's step holds the journal's value without a copy.
using JournalEntry = std::pair<std::string, std::shared_ptr<const nlohmann::json>>;

}  // namespace orlith_engine
