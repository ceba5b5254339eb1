#include "font_check.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace orlith_ui::theme {
namespace {

// FreeType reads the bits above the low 16 of a face index as a variation
// instance: such an index names no face of ours.
constexpr std::uint32_t MAX_FACE_INDEX = 0xFFFF;

class Library {
public:
    Library() noexcept { failed_ = FT_Init_FreeType(&library_) != 0; }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() {
        if (!failed_) FT_Done_FreeType(library_);
    }
    FT_Library get() const noexcept { return failed_ ? nullptr : library_; }

private:
    FT_Library library_ = nullptr;
    bool failed_ = true;
};

class Face {
public:
    Face(FT_Library library, std::span<const std::byte> bytes, std::uint32_t index) noexcept {
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), static_cast<FT_Long>(index), &face_) != 0) {
            face_ = nullptr;
        }
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (face_ != nullptr) FT_Done_Face(face_);
    }
    FT_Face get() const noexcept { return face_; }

private:
    FT_Face face_ = nullptr;
};

}  // namespace

bool font_usable(std::span<const std::byte> bytes, std::uint32_t index) noexcept {
    // FreeType takes the size as a signed long; files are read up to 2 GiB.
    if (index > MAX_FACE_INDEX || bytes.empty() || bytes.size() > std::size_t{1} << 31) return false;
    const Library library;
    if (library.get() == nullptr) return false;
    const Face face(library.get(), bytes, index);
    if (face.get() == nullptr) return false;
    FT_ULong cmap_length = 0;
    if (FT_Load_Sfnt_Table(face.get(), TTAG_cmap, 0, nullptr, &cmap_length) != 0 || cmap_length < 4) return false;
    if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) == 0) return true;
    return face.get()->num_charmaps > 0 && FT_Set_Charmap(face.get(), face.get()->charmaps[0]) == 0;
}

}  // namespace orlith_ui::theme
