#include "orlith_engine/request_line.h"

namespace orlith_engine {
namespace {

using nlohmann::json;

json invalid(std::string_view fault) { return {{"ok", false}, {"error", "invalid JSON: " + std::string(fault)}}; }

// The parser's description without its "[json.exception.parse_error.101] " tag.
std::string_view parse_fault(const json::parse_error& error) {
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
    } catch (const json::parse_error& error) {
        return invalid(parse_fault(error));
    }
    RequestLine request;
    if (!value.is_object()) return request;
    if (auto it = value.find("id"); it != value.end()) request.id = std::move(*it);
    if (auto it = value.find("method"); it != value.end() && it->is_string())
        request.method = std::move(it->get_ref<std::string&>());
    if (auto it = value.find("params"); it != value.end()) request.params = std::move(*it);
    return request;
}

}  // namespace orlith_engine
