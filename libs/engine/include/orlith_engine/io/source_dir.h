#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace orlith_engine::io {

// The folder holding the path, made absolute against the working folder without
// consulting the disk. None for "", "/" and a folder that is not valid UTF-8.
std::optional<std::filesystem::path> source_dir(std::string_view path);

}  // namespace orlith_engine::io
