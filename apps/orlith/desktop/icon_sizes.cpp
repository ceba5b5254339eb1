// Writes the window icon at the sizes the desktop's icon theme installs:
// icon_sizes SOURCE.png OUT_FOLDER SIZE... makes OUT_FOLDER/SIZE.png for each.
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_sizes SOURCE.png OUT_FOLDER SIZE...\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* source = stbi_load(argv[1], &width, &height, &channels, 4);
    if (source == nullptr) {
        std::fprintf(stderr, "icon_sizes: %s does not read as an image\n", argv[1]);
        return 1;
    }
    int status = 0;
    for (int i = 3; i < argc && status == 0; ++i) {
        const int size = std::atoi(argv[i]);
        std::vector<unsigned char> scaled(std::size_t(size > 0 ? size : 0) * std::size_t(size > 0 ? size : 0) * 4);
        const std::string out = std::string(argv[2]) + "/" + argv[i] + ".png";
        // Alpha is channel 3: the resize weighs colour by it, so edges keep their colour.
        if (size <= 0 || !stbir_resize_uint8_srgb(source, width, height, 0, scaled.data(), size, size, 0, 4, 3, 0) ||
            !stbi_write_png(out.c_str(), size, size, 4, scaled.data(), size * 4)) {
            std::fprintf(stderr, "icon_sizes: cannot write %s\n", out.c_str());
            status = 1;
        }
    }
    stbi_image_free(source);
    return status;
}
