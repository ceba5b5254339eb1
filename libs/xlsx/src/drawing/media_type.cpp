#include "orlith_xlsx/drawing/media_type.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "orlith_core/utf8.h"

namespace orlith_xlsx::drawing {

std::string_view image_ext(std::string_view mime, std::span<const std::uint8_t> data) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 10> BY_TYPE = {{
        {"image/png", "png"},
        {"image/jpeg", "jpeg"},
        {"image/jpg", "jpeg"},
        {"image/gif", "gif"},
        {"image/bmp", "bmp"},
        {"image/tiff", "tiff"},
        {"image/webp", "webp"},
        {"image/x-emf", "emf"},
        {"image/x-wmf", "wmf"},
        {"image/svg+xml", "svg"},
    }};
    const std::string lower = orlith_core::utf8::ascii_lowercase(mime);
    for (const auto& [type, ext] : BY_TYPE) {
        if (lower == type) return ext;
    }
    const auto starts = [&](std::initializer_list<std::uint8_t> magic) {
        return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
    };
    if (data.size() >= 4 && starts({0x89, 0x50, 0x4E, 0x47})) return "png";
    if (starts({0xFF, 0xD8})) return "jpeg";
    if (data.size() >= 4 && starts({'G', 'I', 'F', '8'})) return "gif";
    return "png";
}

std::string_view image_content_type(std::string_view ext) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 8> TYPES = {{
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"svg", "image/svg+xml"},
        {"emf", "image/x-emf"},
        {"wmf", "image/x-wmf"},
        {"jpeg", "image/jpeg"},
        {"tiff", "image/tiff"},
        {"webp", "image/webp"},
    }};
    for (const auto& [e, type] : TYPES) {
        if (ext == e) return type;
    }
    return "image/png";
}

std::string_view mime_of_part(std::string_view part_name) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 12> TYPES = {{
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpe", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"svg", "image/svg+xml"},
        {"emf", "image/x-emf"},
        {"wmf", "image/x-wmf"},
        {"webp", "image/webp"},
    }};
    const std::size_t dot = part_name.rfind('.');
    const std::string ext =
        orlith_core::utf8::ascii_lowercase(dot == std::string_view::npos ? part_name : part_name.substr(dot + 1));
    for (const auto& [e, type] : TYPES) {
        if (ext == e) return type;
    }
    return "application/octet-stream";
}

}  // namespace orlith_xlsx::drawing
