#pragma once

// The document forms of pictures and shapes (json::to_text, json::from_text and
// the in-memory values of orlith_core/json/value.h). Lists come from the
// engine's vector codec.

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/features/drawing.h"

namespace orlith_core::json {

// Shape kinds are tagged by their names.
template <>
struct Enum<orlith_model::features::ShapeKind> {
    static constexpr const auto& tags = orlith_model::features::SHAPE_KIND_NAMES;
};

template <>
struct Enum<orlith_model::features::PathVerb> {
    static constexpr const auto& tags = orlith_model::features::PATH_VERB_NAMES;
};

// [verb, [numbers the verb takes]].
template <>
struct Codec<orlith_model::features::PathStep> {
    static void write(Sink& sink, const orlith_model::features::PathStep& step);
    static void read(Source& source, orlith_model::features::PathStep& step);
};

template <>
struct Codec<orlith_model::features::ShapePath> {
    static void write(Sink& sink, const orlith_model::features::ShapePath& path);
    static void read(Source& source, orlith_model::features::ShapePath& path);
};

template <>
struct Codec<orlith_model::features::ShapePreset> {
    static void write(Sink& sink, const orlith_model::features::ShapePreset& preset);
    static void read(Source& source, orlith_model::features::ShapePreset& preset);
};

template <>
struct Enum<orlith_model::features::ShapeTextAlign> {
    static constexpr std::string_view tags[] = {"Left", "Center", "Right"};
};

template <>
struct Enum<orlith_model::features::ShapeTextAnchor> {
    static constexpr std::string_view tags[] = {"Top", "Middle", "Bottom"};
};

// "data" is base64 text; text that does not decode fails with "invalid base64".
template <>
struct Codec<orlith_model::features::Image> {
    static void write(Sink& sink, const orlith_model::features::Image& image);
    static void read(Source& source, orlith_model::features::Image& image);
};

// Every key has a default, so {} and [] read as the default format.
template <>
struct Codec<orlith_model::features::ShapeFormat> {
    static void write(Sink& sink, const orlith_model::features::ShapeFormat& format);
    static void read(Source& source, orlith_model::features::ShapeFormat& format);
};

template <>
struct Codec<orlith_model::features::Shape> {
    static void write(Sink& sink, const orlith_model::features::Shape& shape);
    static void read(Source& source, orlith_model::features::Shape& shape);
};

}  // namespace orlith_core::json
