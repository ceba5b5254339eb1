#pragma once

// Running the edit family's commands in tests.

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"

namespace orlith_engine::testing {

// An edit command's result as compact JSON text, or "error: " and its message.
inline std::string run(Session& session, std::string_view id, nlohmann::json params = nlohmann::json::object()) {
    auto result = cmd::execute_with(cmd::edit::specs(), session, id, std::move(params));
    return result ? json_text(*result) : "error: " + result.error().message();
}

}  // namespace orlith_engine::testing
