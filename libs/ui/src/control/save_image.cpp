#include <stb_image_write.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <string>
#include <system_error>

#include "orlith_core/num.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/io/write_file.h"
#include "orlith_ui/control/reply.h"
#include "orlith_ui/control/screenshots.h"

namespace orlith_ui::control {
namespace {

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Why the picture may not go to `path`, or none. A link named outright is
// refused, wherever it leads: an agent's picture never lands on a file the
// sink would reach through it.
std::optional<std::string> refused_path(const std::string& path) {
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) == 0 && S_ISLNK(seen.st_mode)) return "`" + path + "` is a symbolic link";
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return "the folder `" + folder.string() + "` does not exist";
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
        if (const auto refusal = refused_path(*path)) return err(*refusal);
        if (auto written = orlith_engine::io::write_file(*path, png); !written) return err(written.error());
        return ok({{"height", image.height}, {"path", *path}, {"width", image.width}});
    }
    return ok({{"base64", orlith_engine::io::base64_encode(png)}, {"height", image.height}, {"width", image.width}});
}

}  // namespace orlith_ui::control
