#include "system_events/file_uri.h"

#include "orlith_core/utf8.h"

namespace orlith::system_events {

namespace {

constexpr std::string_view FILE_SCHEME = "file://";
constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

std::optional<int> hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

bool unreserved_in_path(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

bool scheme_is_file(std::string_view uri) {
    return orlith_core::utf8::eq_ignore_ascii_case(uri.substr(0, FILE_SCHEME.size()), FILE_SCHEME);
}

// What follows a local host: the path, escapes and all.
std::optional<std::string_view> path_part(std::string_view uri) {
    if (!scheme_is_file(uri)) return std::nullopt;
    uri.remove_prefix(FILE_SCHEME.size());
    const auto slash = uri.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto host = uri.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    return uri.substr(slash);
}

}  // namespace

std::optional<std::string> written_path_of_uri(std::string_view uri) {
    const auto written = path_part(uri);
    return written ? std::optional<std::string>(*written) : std::nullopt;
}

std::optional<std::string> local_path_of_uri(std::string_view uri) {
    const auto part = path_part(uri);
    if (!part) return std::nullopt;
    const std::string_view escaped = *part;
    if (escaped.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    std::string path;
    path.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            path += escaped[i];
            continue;
        }
        const auto high = i + 2 < escaped.size() ? hex_value(escaped[i + 1]) : std::nullopt;
        const auto low = i + 2 < escaped.size() ? hex_value(escaped[i + 2]) : std::nullopt;
        if (!high || !low) return std::nullopt;
        const char byte = char(*high * 16 + *low);
        if (byte == '\0') return std::nullopt;
        path += byte;
        i += 2;
    }
    return path;
}

std::string file_uri_of_path(std::string_view absolute_path) {
    std::string uri(FILE_SCHEME);
    for (const char c : absolute_path) {
        const auto byte = static_cast<unsigned char>(c);
        if (unreserved_in_path(byte)) {
            uri += c;
        } else {
            uri += '%';
            uri += HEX_DIGITS[byte >> 4];
            uri += HEX_DIGITS[byte & 0xF];
        }
    }
    return uri;
}

}  // namespace orlith::system_events
