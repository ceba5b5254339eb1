#include "orlith_engine/request_line.h"

#include <new>

namespace orlith_engine {
namespace {

using nlohmann::json;

json invalid(std::string_view fault) { return {{"ok", false}, {"error", "invalid JSON: " + std::string(fault)}}; }

// The parser's description without its tag, such as "[json.exception.out_of_range.406] ".
std::string_view parse_fault(const json::exception& error) {
    std::string_view text = error.what();
    if (text.starts_with('[')) {
        const auto end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return text;
}

}  // namespace

// Brackets are counted outside strings only; the parser judges the rest.
bool nested_too_deeply(std::string_view text) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_REQUEST_NESTING) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

orlith_core::Result<RequestLine, json> read_request(std::string_view line) {
    if (nested_too_deeply(line))
        return invalid("nested deeper than " + std::to_string(MAX_REQUEST_NESTING) + " levels");
    json value;
    try {
        value = json::parse(line);
    } catch (const json::exception& error) {
        // Not only syntax: a number past the double range ({"x":1e400}) is an out_of_range.
        return invalid(parse_fault(error));
    } catch (const std::bad_alloc& error) {
        return request_failure(error);
    }
    RequestLine request;
    if (!value.is_object()) return request;
    if (auto it = value.find("id"); it != value.end()) request.id = std::move(*it);
    if (auto it = value.find("method"); it != value.end() && it->is_string())
        request.method = std::move(it->get_ref<std::string&>());
    if (auto it = value.find("params"); it != value.end()) request.params = std::move(*it);
    return request;
}

json request_failure(const std::exception& error) {
    const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    return {{"ok", false}, {"error", memory ? std::string("out of memory") : "internal error: " + std::string(error.what())}};
}

}  // namespace orlith_engine
