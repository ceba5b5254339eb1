#include "host/face_scale.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>

namespace orlith::host {
namespace {

class Library {
public:
    Library() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~Library() {
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    FT_Library get() const noexcept { return library_; }

private:
    FT_Library library_ = nullptr;
};

// A glyph's ink height as a share of the face's line extent, which is what
// ImGui's FreeType builder maps to the size it is asked for. The first of the
// characters the face has counts.
std::optional<double> height_share(FT_Library library, const orlith_ui::gui::FontData& data,
                                   std::initializer_list<FT_ULong> characters) {
    if (library == nullptr || data.built_in() || data.bytes->size() > std::size_t(std::numeric_limits<FT_Long>::max()))
        return std::nullopt;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.bytes->data()), FT_Long(data.bytes->size()),
                           FT_Long(data.index), &face) != 0)
        return std::nullopt;
    std::optional<double> share;
    const double extent = double(face->ascender) - double(face->descender);
    for (const FT_ULong c : characters) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (glyph == 0 || extent <= 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) continue;
        if (face->glyph->metrics.height > 0) share = double(face->glyph->metrics.height) / extent;
        break;
    }
    FT_Done_Face(face);
    return share;
}

}  // namespace

float merged_face_scale(const orlith_ui::gui::FontData& first, const orlith_ui::gui::FontData& merged) {
    const Library library;
    const std::optional<double> capital = height_share(library.get(), first, {'H'});
    // 日 for Chinese and Japanese faces, 한 for Korean ones without ideographs;
    // a face of another script (Thai, Devanagari), whose line extent leaves
    // room for stacked marks, matches its own capitals to the first face's.
    const std::optional<double> ideograph = height_share(library.get(), merged, {0x65E5, 0xD55C, 'H'});
    if (!capital || !ideograph) return 1.0f;
    return float(*capital / *ideograph);
}

}  // namespace orlith::host
