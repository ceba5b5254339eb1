/*
 * Keeps the textures for the images of one preview page at a time. Asking for the same page and
 * texture store again returns the existing handles; another page or store releases them and
 * uploads new ones. The object owns its handles, so a move empties the source and the destructor
 * releases what is left.
 */
#include "orlith_ui/backstage/preview_pictures.h"

#include <utility>

#include "orlith_pdf/page.h"
#include "orlith_ui/gui/textures.h"

namespace orlith_ui::backstage {

namespace {

// The page keeps colour and coverage apart, as the file does; the screen wants them together.
std::uint64_t preview_texture(gui::Textures& textures, const orlith_pdf::ImageData& image) {
    const std::size_t pixels = std::size_t{image.width} * image.height;
    // These size checks are what keep the loop below within both source buffers.
    if (pixels == 0 || image.rgb.size() != pixels * 3 || (image.alpha && image.alpha->size() != pixels)) return 0;
    std::vector<std::uint8_t> rgba(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgba[4 * i] = image.rgb[3 * i];
        rgba[4 * i + 1] = image.rgb[3 * i + 1];
        rgba[4 * i + 2] = image.rgb[3 * i + 2];
        rgba[4 * i + 3] = image.alpha ? (*image.alpha)[i] : 255;
    }
    return textures.create("preview picture", image.width, image.height, rgba);
}

}  // namespace

// A moved-from optional would still hold its page number, so exchange is used to leave the source
// truly empty.
PreviewPictures::PreviewPictures(PreviewPictures&& other) noexcept
    : textures_(std::move(other.textures_)), page_(std::exchange(other.page_, std::nullopt)),
      made_(std::exchange(other.made_, {})) {}

PreviewPictures& PreviewPictures::operator=(PreviewPictures&& other) noexcept {
    if (this == &other) return *this;
    release();
    textures_ = std::move(other.textures_);
    page_ = std::exchange(other.page_, std::nullopt);
    made_ = std::exchange(other.made_, {});
    return *this;
}

PreviewPictures::~PreviewPictures() { release(); }

void PreviewPictures::release() noexcept {
    // Handles go back to the store that made them, so release() must run before textures_ is
    // replaced.
    if (textures_)
        for (const std::uint64_t texture : made_)
            if (texture != 0) textures_->release(texture);
    made_.clear();
    page_.reset();
}

std::span<const std::uint64_t> PreviewPictures::of(std::size_t page_index, const orlith_pdf::Page& page,
                                                    const std::shared_ptr<gui::Textures>& textures) {
    // The match is by page index, not by content. That holds because the pictures live inside the
    // Preview, which is replaced as a whole when the pages change.
    if (page_ == page_index && textures_ == textures) return made_;
    release();
    if (!textures) return {};
    textures_ = textures;
    page_ = page_index;
    made_.reserve(page.images.size());
    // A failed image still adds its 0, so positions keep matching the image numbers in the page's
    // Picture marks.
    for (const orlith_pdf::ImageData& image : page.images) made_.push_back(preview_texture(*textures, image));
    return made_;
}

}  // namespace orlith_ui::backstage
