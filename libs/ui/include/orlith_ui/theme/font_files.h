#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orlith_ui::theme {

// Where the font set reads files and environment variables.
class FontFiles {
public:
    virtual ~FontFiles() = default;
    // The whole file; none when it is absent, unreadable or not a regular file.
    virtual std::optional<std::vector<std::byte>> read(const std::string& path) const = 0;
    // The variable's value; none when it is unset.
    virtual std::optional<std::string> env(const char* name) const = 0;
};

// The real file system and environment.
const FontFiles& system_font_files() noexcept;

}  // namespace orlith_ui::theme
