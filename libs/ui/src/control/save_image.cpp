#include <fcntl.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "orlith_core/fd_write.h"
#include "orlith_core/num.h"
#include "orlith_engine/io/base64.h"
#include "orlith_ui/control/reply.h"
#include "orlith_ui/control/screenshots.h"

namespace orlith_ui::control {
namespace {

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// An error text of the system, or none when the file was written whole.
std::optional<std::string> write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    int error = orlith_core::fd::write_all(fd, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return std::strerror(error);
    return std::nullopt;
}

}  // namespace

nlohmann::json save_image(const gui::Image& image, const std::optional<std::string>& path) {
    const auto row = orlith_core::num::checked_mul<std::uint64_t>(image.width, 4);
    const auto size = row ? orlith_core::num::checked_mul<std::uint64_t>(*row, image.height) : std::nullopt;
    if (!size || image.rgba.size() < *size) return err("bad image");
    // The encoder counts in int.
    if (*row > INT_MAX || image.height > INT_MAX) return err("the image is too large to encode as PNG");
    // stb tries all five row filters on every row; the "up" filter alone halves
    // the time for a window's picture and the file grows by a few percent.
    stbi_write_force_png_filter = 2;
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(append_bytes, &png, int(image.width), int(image.height), 4, image.rgba.data(),
                               int(*row)) == 0)
        return err("the image could not be encoded as PNG");
    if (path) {
        if (const auto failure = write_file(*path, png)) return err(*failure);
        return ok({{"height", image.height}, {"path", *path}, {"width", image.width}});
    }
    return ok({{"base64", orlith_engine::io::base64_encode(png)}, {"height", image.height}, {"width", image.width}});
}

}  // namespace orlith_ui::control
