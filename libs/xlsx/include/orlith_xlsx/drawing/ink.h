#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_model/features/drawing.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

// Ink strokes in a drawing part: one open custom-geometry path with a flat-capped solid
// outline. Both directions are strict, so that a stroke comes back as a stroke and no
// other program's shape is taken for one.
namespace orlith_xlsx::drawing::ink {

// The shape element of an ink stroke; none when the shape is not a writable stroke.
std::optional<std::string> write(const orlith_model::features::Shape& shape, const orlith_model::style::Theme& theme,
                                 std::uint32_t id);

// The stroke that a `sp` element written by `write` holds, with id 0; none for any other
// element.
std::optional<orlith_model::features::Shape> read(const xml::El& element,
                                                  const orlith_model::features::Anchor& anchor);

// The only child with the name; none when there is none or more than one.
const xml::El* one(std::span<const xml::El> children, std::string_view name) noexcept;

}  // namespace orlith_xlsx::drawing::ink
