#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orlith_pdf {
struct Page;
}
namespace orlith_ui::gui {
class Textures;
}

namespace orlith_ui::backstage {

// The textures of the pictures on the preview's shown page. Only one page's
// are kept: turning the page or dropping the preview gives them back.
class PreviewPictures {
public:
    PreviewPictures() = default;
    PreviewPictures(const PreviewPictures&) = delete;
    PreviewPictures& operator=(const PreviewPictures&) = delete;
    PreviewPictures(PreviewPictures&& other) noexcept;
    PreviewPictures& operator=(PreviewPictures&& other) noexcept;
    ~PreviewPictures();

    // A texture for each of the page's images, 0 where none could be made;
    // none at all where nothing renders.
    std::span<const std::uint64_t> of(std::size_t page_index, const orlith_pdf::Page& page,
                                      const std::shared_ptr<gui::Textures>& textures);

private:
    void release() noexcept;

    std::shared_ptr<gui::Textures> textures_;
    std::optional<std::size_t> page_;
    std::vector<std::uint64_t> made_;
};

}  // namespace orlith_ui::backstage
