#pragma once

#include <cstdint>
#include <string_view>

namespace orlith_model::features {

// The kinds of object that float over a sheet's cells and share its stacking order.
enum class ObjectKind : std::uint8_t { Shape, Image, Chart, Slicer };

// The kinds' names in value order, as commands and the selection pane spell them.
inline constexpr std::string_view OBJECT_KIND_NAMES[] = {"shape", "image", "chart", "slicer"};

// One floating object of a sheet: ids are unique within a kind.
struct ObjectKey {
    ObjectKind kind = ObjectKind::Shape;
    std::uint32_t id = 0;

    bool operator==(const ObjectKey&) const = default;
};

}  // namespace orlith_model::features
