#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"

namespace orlith_engine {

// Containers nested deeper than this are refused: copying and writing a JSON
// value recurse, so a line of a million brackets must never get that far.
inline constexpr std::size_t MAX_REQUEST_NESTING = 512;

// Whether the JSON text opens more than MAX_REQUEST_NESTING containers at once
// (brackets inside strings do not count).
bool nested_too_deeply(std::string_view text);

// The parts of a control request line that are read; every other key is ignored.
struct RequestLine {
    nlohmann::json id;  // null when missing
    std::string method;  // empty when missing or not a string
    nlohmann::json params = nlohmann::json::object();  // kept as sent, null included
};

// The request a line holds (a JSON value that is not an object reads as one
// with no id, no method and no parameters), or the reply that refuses the
// line: {"error": "invalid JSON: …", "ok": false}, without "id", also for a
// number past the double range; "out of memory" when the value cannot be held.
orlith_core::Result<RequestLine, nlohmann::json> read_request(std::string_view line);

// The reply to a request whose reading or handling raised `error`:
// {"error": "out of memory" or "internal error: …", "ok": false}.
nlohmann::json request_failure(const std::exception& error);

}  // namespace orlith_engine
