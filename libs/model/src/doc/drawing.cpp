#include "orlith_model/doc/drawing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>
#include <utility>

#include "orlith_model/doc/anchor.h"
#include "orlith_model/doc/b64.h"
#include "orlith_model/doc/codecs.h"
#include "orlith_model/doc/style.h"

namespace orlith_core::json {

using orlith_model::features::Image;
using orlith_model::features::PathStep;
using orlith_model::features::PathVerb;
using orlith_model::features::ShapePath;
using orlith_model::features::ShapePreset;
using orlith_model::features::Shape;
using orlith_model::features::ShapeFormat;
using orlith_model::features::SharedBytes;
namespace doc = orlith_model::doc;

namespace {

// The picture file as base64 text; reading shares the decoded bytes from the start.
struct PictureBytes {
    static void write(Sink& sink, const SharedBytes& bytes) { sink.string(orlith_model::b64::encode(bytes.view())); }
    static void read(Source& source, SharedBytes& bytes) {
        orlith_model::b64::Bytes decoded;
        orlith_model::b64::Codec::read(source, decoded);
        bytes = SharedBytes(std::move(decoded));
    }
};

// [colour, width in points]; the width needs to read back, so it is never null.
struct TextOutline {
    using Outline = std::optional<std::pair<orlith_model::style::Color, float>>;
    static void write(Sink& sink, const Outline& outline) {
        if (!outline) {
            sink.null();
            return;
        }
        sink.begin_array();
        Codec<orlith_model::style::Color>::write(sink, outline->first);
        doc::FiniteOrZero<float>::write(sink, outline->second);
        sink.end_array();
    }
    static void read(Source& source, Outline& outline) { Codec<Outline>::read(source, outline); }
};

}  // namespace

template <>
struct Record<Image> {
    static constexpr std::string_view name = "Image";
    static constexpr FieldOps fields[] = {
        field<&Image::id>("id"),
        field<&Image::anchor>("anchor"),
        field<&Image::data, PictureBytes>("data"),
        field<&Image::mime>("mime"),
        field<&Image::alt>("alt"),
    };
};

void Codec<Image>::write(Sink& sink, const Image& image) { write_record(sink, Record<Image>::fields, &image); }

void Codec<Image>::read(Source& source, Image& image) {
    read_record(source, RecordName{"struct ", {}, Record<Image>::name}, Record<Image>::fields, &image);
}

template <>
struct Record<ShapeFormat> {
    static constexpr std::string_view name = "ShapeFormat";
    static constexpr FieldOps fields[] = {
        field<&ShapeFormat::no_line>("no_line", Missing::Default),
        field<&ShapeFormat::font_size, doc::OptionalF32NullIfNonFinite>("font_size", Missing::Default),
        field<&ShapeFormat::bold>("bold", Missing::Default),
        field<&ShapeFormat::italic>("italic", Missing::Default),
        field<&ShapeFormat::font>("font", Missing::Default),
        field<&ShapeFormat::text_color>("text_color", Missing::Default),
        field<&ShapeFormat::text_outline, TextOutline>("text_outline", Missing::Default),
        field<&ShapeFormat::align>("align", Missing::Default),
        field<&ShapeFormat::anchor>("anchor", Missing::Default),
        field<&ShapeFormat::line_width, doc::OptionalF32NullIfNonFinite>("line_width", Missing::Default),
        field<&ShapeFormat::line_dash>("line_dash", Missing::Default),
        field<&ShapeFormat::line_cap>("line_cap", Missing::Default),
        field<&ShapeFormat::line_compound>("line_compound", Missing::Default, Emit::OmitIfEmpty),
        field<&ShapeFormat::line_join>("line_join", Missing::Default, Emit::OmitIfEmpty),
        field<&ShapeFormat::line_miter_limit>("line_miter_limit", Missing::Default, Emit::OmitIfAbsent),
    };
};

void Codec<ShapeFormat>::write(Sink& sink, const ShapeFormat& format) {
    write_record(sink, Record<ShapeFormat>::fields, &format);
}

void Codec<ShapeFormat>::read(Source& source, ShapeFormat& format) {
    read_record(source, RecordName{"struct ", {}, Record<ShapeFormat>::name}, Record<ShapeFormat>::fields, &format);
}

namespace {

// How many numbers each verb takes, in PathVerb order.
constexpr std::size_t VERB_VALUES[] = {2, 2, 6, 4, 4, 0};

}  // namespace

void Codec<PathStep>::write(Sink& sink, const PathStep& step) {
    const auto verb = static_cast<std::size_t>(step.verb);
    const std::size_t count = verb < std::size(VERB_VALUES) ? VERB_VALUES[verb] : 0;
    std::pair<PathVerb, std::vector<double>> out{step.verb, {}};
    for (std::size_t i = 0; i < count; ++i) out.second.push_back(std::isfinite(step.values[i]) ? step.values[i] : 0.0);
    Codec<decltype(out)>::write(sink, out);
}

void Codec<PathStep>::read(Source& source, PathStep& step) {
    std::pair<PathVerb, std::vector<double>> in;
    Codec<decltype(in)>::read(source, in);
    step = {in.first, {}};
    for (std::size_t i = 0; i < std::min(in.second.size(), step.values.size()); ++i) step.values[i] = in.second[i];
}

template <>
struct Record<ShapePath> {
    static constexpr std::string_view name = "ShapePath";
    static constexpr FieldOps fields[] = {
        field<&ShapePath::w, doc::FiniteOrZero<double>>("w", Missing::Default),
        field<&ShapePath::h, doc::FiniteOrZero<double>>("h", Missing::Default),
        field<&ShapePath::fill>("fill", Missing::Default),
        field<&ShapePath::stroke>("stroke", Missing::Default),
        field<&ShapePath::steps>("steps", Missing::Default),
    };
};

void Codec<ShapePath>::write(Sink& sink, const ShapePath& path) {
    write_record(sink, Record<ShapePath>::fields, &path);
}

void Codec<ShapePath>::read(Source& source, ShapePath& path) {
    read_record(source, RecordName{"struct ", {}, Record<ShapePath>::name}, Record<ShapePath>::fields, &path);
}

template <>
struct Record<ShapePreset> {
    static constexpr std::string_view name = "ShapePreset";
    static constexpr FieldOps fields[] = {
        field<&ShapePreset::name>("name"),
        field<&ShapePreset::adjustments>("adjustments", Missing::Default, Emit::OmitIfEmpty),
    };
};

void Codec<ShapePreset>::write(Sink& sink, const ShapePreset& preset) {
    write_record(sink, Record<ShapePreset>::fields, &preset);
}

void Codec<ShapePreset>::read(Source& source, ShapePreset& preset) {
    read_record(source, RecordName{"struct ", {}, Record<ShapePreset>::name}, Record<ShapePreset>::fields, &preset);
}

template <>
struct Record<Shape> {
    static constexpr std::string_view name = "Shape";
    static constexpr FieldOps fields[] = {
        field<&Shape::id>("id"),
        field<&Shape::kind>("kind"),
        field<&Shape::anchor>("anchor"),
        field<&Shape::fill>("fill"),
        field<&Shape::line>("line"),
        field<&Shape::text>("text"),
        field<&Shape::format>("format", Missing::Default),
        field<&Shape::fill_mods>("fill_mods", Missing::Default, Emit::OmitIfEmpty),
        field<&Shape::line_mods>("line_mods", Missing::Default, Emit::OmitIfEmpty),
        field<&Shape::paths>("paths", Missing::Default, Emit::OmitIfEmpty),
        field<&Shape::preset>("preset", Missing::Default, Emit::OmitIfAbsent),
    };
};

void Codec<Shape>::write(Sink& sink, const Shape& shape) { write_record(sink, Record<Shape>::fields, &shape); }

void Codec<Shape>::read(Source& source, Shape& shape) {
    read_record(source, RecordName{"struct ", {}, Record<Shape>::name}, Record<Shape>::fields, &shape);
}

}  // namespace orlith_core::json
