#include "orlith_model/doc/drawing.h"

#include <optional>
#include <utility>

#include "orlith_model/doc/anchor.h"
#include "orlith_model/doc/b64.h"
#include "orlith_model/doc/codecs.h"
#include "orlith_model/doc/style.h"

namespace orlith_core::json {

using orlith_model::features::Image;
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
    };
};

void Codec<ShapeFormat>::write(Sink& sink, const ShapeFormat& format) {
    write_record(sink, Record<ShapeFormat>::fields, &format);
}

void Codec<ShapeFormat>::read(Source& source, ShapeFormat& format) {
    read_record(source, RecordName{"struct ", {}, Record<ShapeFormat>::name}, Record<ShapeFormat>::fields, &format);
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
    };
};

void Codec<Shape>::write(Sink& sink, const Shape& shape) { write_record(sink, Record<Shape>::fields, &shape); }

void Codec<Shape>::read(Source& source, Shape& shape) {
    read_record(source, RecordName{"struct ", {}, Record<Shape>::name}, Record<Shape>::fields, &shape);
}

}  // namespace orlith_core::json
