/*
 * Opens a face from memory for the length of a scope; callers test get() for null to learn whether
 * that worked.
 */
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>

#include "text_libs.h"

namespace orlith_pdf::detail {

// FreeType's library and one face, released together; no face when FreeType
// cannot be loaded.
class FreeTypeFace {
public:
    // FreeType does not copy the bytes, so they must stay in place as long as this object lives.
    FreeTypeFace(std::span<const std::byte> bytes, std::uint32_t index) {
        if (text_libs() == nullptr || lib().FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        // Size and index are passed as signed longs, so values that do not fit are refused before
        // the casts.
        if (bytes.size() > static_cast<std::size_t>(LONG_MAX) || index > static_cast<std::uint32_t>(LONG_MAX) ||
            lib().FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), static_cast<FT_Long>(index), &face_) != 0)
            face_ = nullptr;
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace() {
        // The face goes first, because releasing the library would also release its faces.
        if (face_ != nullptr) lib().FT_Done_Face(face_);
        if (library_ != nullptr) lib().FT_Done_FreeType(library_);
    }
    FT_Face get() const noexcept { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace orlith_pdf::detail
