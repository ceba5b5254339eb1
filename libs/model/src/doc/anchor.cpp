/*
 * Maps an Anchor to and from a document record through one field table that both directions share,
 * so a field added there is written and read alike.
 */
#include "orlith_model/doc/anchor.h"

#include "orlith_core/addr_json.h"
#include "orlith_model/doc/codecs.h"

namespace orlith_core::json {

using orlith_model::features::Anchor;

namespace {
using Length = orlith_model::doc::FiniteOrZero<float>;
}  // namespace

template <>
struct Record<Anchor> {
    static constexpr std::string_view name = "Anchor";
    // The offsets and sizes go through Length, which writes a number that is not finite as 0; mode
    // falls back to its default when missing.
    static constexpr FieldOps fields[] = {
        field<&Anchor::cell>("cell"),
        field<&Anchor::dx, Length>("dx"),
        field<&Anchor::dy, Length>("dy"),
        field<&Anchor::width, Length>("width"),
        field<&Anchor::height, Length>("height"),
        field<&Anchor::mode>("mode", Missing::Default),
    };
};

void Codec<Anchor>::write(Sink& sink, const Anchor& anchor) { write_record(sink, Record<Anchor>::fields, &anchor); }

void Codec<Anchor>::read(Source& source, Anchor& anchor) {
    read_record(source, RecordName{"struct ", {}, Record<Anchor>::name}, Record<Anchor>::fields, &anchor);
}

}  // namespace orlith_core::json
