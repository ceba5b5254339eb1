#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace orlith_ui::grid {

// A command a gesture sends, decided before it runs.
struct Command {
    std::string id;
    nlohmann::json params;
    friend bool operator==(const Command&, const Command&) = default;
};

}  // namespace orlith_ui::grid
