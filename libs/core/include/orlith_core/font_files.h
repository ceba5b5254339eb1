#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The system's font files, as the screen and the printed page both find them.
namespace orlith_core::fonts {

// Where the font lists read files and environment variables.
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

struct FontCandidate {
    std::string path;
    std::uint32_t index = 0;  // the face within a collection
    bool operator==(const FontCandidate&) const = default;
};

// A script fallback family and the files that may serve it, in order.
struct FallbackFace {
    std::string family;
    std::vector<FontCandidate> candidates;
};

// The variable's value when it is set and valid UTF-8.
std::optional<std::string> env_text(const FontFiles& files, const char* name);

// The candidates of one of the eight named families ("ui", "ui-bold", the four
// cell families, "serif", "mono").
std::vector<FontCandidate> named_candidates(std::string_view family, const FontFiles& files);

// The seven script fallbacks in order; Chinese Han first when `not_japanese`.
std::vector<FallbackFace> fallback_faces(bool not_japanese, const FontFiles& files = system_font_files());

// `file_name` in the home font folder.
std::string home_fonts(std::string_view file_name, const FontFiles& files = system_font_files());

}  // namespace orlith_core::fonts
