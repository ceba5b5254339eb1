#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"

namespace orlith::control_server {

// Containers nested deeper than this are refused: copying and writing a JSON
// value recurse, so a line of a million brackets must never get that far.
inline constexpr std::size_t MAX_NESTING = 512;

// The parts of a request line that are read; every other key is ignored.
struct WireRequest {
    nlohmann::json id;  // null when missing
    std::string method;  // empty when missing or not a string
    nlohmann::json params = nlohmann::json::object();  // kept as sent, null included
};

// The request a line holds, or the reply that refuses the line.
orlith_core::Result<WireRequest, nlohmann::json> read_request(std::string_view line);

// The reply line for what the interface answered: an object gets the
// request's id, anything else goes out as it is. Keys in byte order at every
// depth, numbers as the engine writes them, a line feed at the end.
std::string reply_line(nlohmann::json reply, const nlohmann::json& id);

// The reply to a line over the size limit, which carries no id.
nlohmann::json too_large();
// The reply when the interface did not answer in time or dropped the request.
nlohmann::json timed_out();

}  // namespace orlith::control_server
