#include "orlith_model/doc/lines.h"

#include "orlith_model/doc/codecs.h"

namespace orlith_core::json {

using orlith_model::features::LineInfo;

template <>
struct Record<LineInfo> {
    static constexpr std::string_view name = "LineInfo";
    static constexpr FieldOps fields[] = {
        field<&LineInfo::size, orlith_model::doc::OptionalF32NullIfNonFinite>("size", Missing::Absent),
        field<&LineInfo::hidden>("hidden"),
        field<&LineInfo::outline>("outline"),
        field<&LineInfo::collapsed>("collapsed"),
        field<&LineInfo::style>("style", Missing::Absent),
        field<&LineInfo::custom>("custom", Missing::Default),
    };
};

void Codec<LineInfo>::write(Sink& sink, const LineInfo& line) { write_record(sink, Record<LineInfo>::fields, &line); }

void Codec<LineInfo>::read(Source& source, LineInfo& line) {
    read_record(source, RecordName{"struct ", {}, Record<LineInfo>::name}, Record<LineInfo>::fields, &line);
}

}  // namespace orlith_core::json
