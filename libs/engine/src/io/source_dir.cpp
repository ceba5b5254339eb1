/*
 * Gives the absolute folder of a file, or nothing if the path names no file or the folder is not
 * valid UTF-8.
 */
#include "orlith_engine/io/source_dir.h"

#include <system_error>

#include "valid_utf8.h"

namespace orlith_engine::io {

std::optional<std::filesystem::path> source_dir(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::error_code error;
    // A relative path is completed from the current directory. The error_code overload reports
    // failure without throwing.
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    // The root alone, "/", has no relative part and so no file in it.
    if (error || !absolute.has_relative_path()) return std::nullopt;
    std::filesystem::path folder = absolute.parent_path();
    if (!is_valid_utf8(folder.native())) return std::nullopt;
    return folder;
}

}  // namespace orlith_engine::io
