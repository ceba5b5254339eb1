#pragma once

#include <cstdint>

#include "orlith_core/addr.h"

namespace orlith_model::features {

// How a floating object follows inserted, deleted and sorted rows and columns.
enum class AnchorMode : std::uint8_t { MoveAndSize, MoveOnly, Absolute };

// Where a picture, shape, chart or slicer sits. Lengths are pixels at 100% zoom
// and always finite: the setters store 0 for a non-finite length.
struct Anchor {
    orlith_core::addr::CellRef cell;
    float dx = 0.0f;
    float dy = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    AnchorMode mode = AnchorMode::MoveAndSize;

    void set_dx(float value) noexcept;
    void set_dy(float value) noexcept;
    void set_width(float value) noexcept;
    void set_height(float value) noexcept;

    bool operator==(const Anchor&) const = default;
};

}  // namespace orlith_model::features
