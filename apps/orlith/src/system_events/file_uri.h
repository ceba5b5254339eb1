#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith::system_events {

// The local path a `file:` URI names (empty or "localhost" host, escapes
// decoded); none for any other URI, a remote host, a query or fragment, or an
// escaped NUL.
std::optional<std::string> local_path_of_uri(std::string_view uri);

// The path of a `file:` URI (empty or "localhost" host) as written, nothing
// decoded: some senders leave '%', '#' or '?' in a name unescaped.
std::optional<std::string> written_path_of_uri(std::string_view uri);

// The `file:` URI of an absolute path, every byte but the unreserved ones and
// '/' escaped.
std::string file_uri_of_path(std::string_view absolute_path);

}  // namespace orlith::system_events
