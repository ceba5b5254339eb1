/*
 * Converts sparklines and the group settings kept alongside them to and from JSON records. Each
 * record's writer and reader share a field table, except that a sparkline read from an array uses
 * a shortened view of its table, which makes the order of the entries matter.
 */
#include "orlith_model/doc/sparkline.h"

#include <span>

#include "orlith_core/addr_json.h"
#include "orlith_model/doc/style.h"

namespace orlith_core::json {

using orlith_model::features::Sparkline;
using orlith_model::features::SparklineGroupKept;

template <>
struct Record<SparklineGroupKept> {
    static constexpr std::string_view name = "SparklineGroupKept";
    // An entry dropped for being empty has to be optional on reading, hence Missing::Default
    // beside each OmitIfEmpty.
    static constexpr FieldOps fields[] = {
        field<&SparklineGroupKept::group>("group", Missing::Default),
        field<&SparklineGroupKept::attrs>("attrs", Missing::Default, Emit::OmitIfEmpty),
        field<&SparklineGroupKept::colors>("colors", Missing::Default, Emit::OmitIfEmpty),
        field<&SparklineGroupKept::dates>("dates", Missing::Default, Emit::OmitIfEmpty),
    };
};

void Codec<SparklineGroupKept>::write(Sink& sink, const SparklineGroupKept& kept) {
    write_record(sink, Record<SparklineGroupKept>::fields, &kept);
}

void Codec<SparklineGroupKept>::read(Source& source, SparklineGroupKept& kept) {
    read_record(source, RecordName{"struct ", {}, Record<SparklineGroupKept>::name}, Record<SparklineGroupKept>::fields,
                &kept);
}

template <>
struct Record<Sparkline> {
    static constexpr std::string_view name = "Sparkline";
    static constexpr FieldOps fields[] = {
        field<&Sparkline::cell>("cell"),
        field<&Sparkline::source>("source"),
        field<&Sparkline::kind>("kind"),
        field<&Sparkline::color>("color"),
        field<&Sparkline::markers>("markers"),
        field<&Sparkline::kept>("kept", Missing::Default, Emit::OmitIfEmpty),
    };
};

void Codec<Sparkline>::write(Sink& sink, const Sparkline& sparkline) {
    write_record(sink, Record<Sparkline>::fields, &sparkline);
}

void Codec<Sparkline>::read(Source& source, Sparkline& sparkline) {
    // The array form holds the five drawn fields only; kept settings come by key.
    std::span<const FieldOps> fields = Record<Sparkline>::fields;
    // peek leaves the value unread, so read_record still gets the whole array. The count of 5
    // covers cell through markers; a new drawn field must go before kept and raise it to 6.
    if (source.peek() == Kind::Array) fields = fields.first(5);
    read_record(source, RecordName{"struct ", {}, Record<Sparkline>::name}, fields, &sparkline);
}

}  // namespace orlith_core::json
