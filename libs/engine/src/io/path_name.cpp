/*
 * Takes file names apart as plain text, without asking the file system. last_component finds the
 * name, and extension and stem split it at its last dot. The results are views into the argument
 * and last only as long as its text.
 */
#include "orlith_engine/io/path_name.h"

namespace orlith_engine::io {

std::optional<std::string_view> last_component(std::string_view path) noexcept {
    while (path.ends_with('/')) path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // "/" and "a/.." hold no file name.
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
}

std::optional<std::string_view> extension(std::string_view name) noexcept {
    const std::size_t dot = name.rfind('.');
    // A leading dot starts a name, not an extension, so ".csv" has none, while "a." has an empty
    // one.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

std::string_view stem(std::string_view name) noexcept {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return name;
    return name.substr(0, dot);
}

}  // namespace orlith_engine::io
