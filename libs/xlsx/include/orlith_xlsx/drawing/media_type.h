#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orlith_xlsx::drawing {

// The extension of a picture's media part, from its media type or else its first bytes.
std::string_view image_ext(std::string_view mime, std::span<const std::uint8_t> data);

// The content type registered for a picture extension.
std::string_view image_content_type(std::string_view ext);

// The media type of a picture part, from its name's extension in any letter case;
// "application/octet-stream" for one not known.
std::string_view mime_of_part(std::string_view part_name);

}  // namespace orlith_xlsx::drawing
