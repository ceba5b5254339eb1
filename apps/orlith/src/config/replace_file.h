#pragma once

#include <filesystem>
#include <string_view>

namespace orlith {

// Writes `bytes` to a new file beside `path` and renames it over `path`, so a
// crash or a full disk leaves the old file whole. False on any failure.
bool replace_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orlith
