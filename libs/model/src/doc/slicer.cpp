/*
 * Maps a slicer to and from a JSON record through one field table that both directions share, so
 * keys and policies cannot drift apart between writing and reading.
 */
#include "orlith_model/doc/slicer.h"

#include "orlith_model/doc/anchor.h"

namespace orlith_core::json {

using orlith_model::features::Slicer;

template <>
struct Record<Slicer> {
    static constexpr std::string_view name = "Slicer";
    // Only selected names a missing-key policy; the other entries take what field() does by
    // default.
    static constexpr FieldOps fields[] = {
        field<&Slicer::id>("id"),
        field<&Slicer::table>("table"),
        field<&Slicer::column>("column"),
        field<&Slicer::caption>("caption"),
        field<&Slicer::anchor>("anchor"),
        field<&Slicer::selected>("selected", Missing::Absent),
        field<&Slicer::columns>("columns"),
    };
};

void Codec<Slicer>::write(Sink& sink, const Slicer& slicer) { write_record(sink, Record<Slicer>::fields, &slicer); }

void Codec<Slicer>::read(Source& source, Slicer& slicer) {
    read_record(source, RecordName{"struct ", {}, Record<Slicer>::name}, Record<Slicer>::fields, &slicer);
}

}  // namespace orlith_core::json
