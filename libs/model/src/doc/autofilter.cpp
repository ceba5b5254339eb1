/*
 * Stores an AutoFilter as a record of its range and criteria, with a single field table driving
 * both writing and reading.
 */
#include "orlith_model/doc/autofilter.h"

#include "orlith_core/addr_json.h"

namespace orlith_core::json {

using orlith_model::features::AutoFilter;

template <>
struct Record<AutoFilter> {
    static constexpr std::string_view name = "AutoFilter";
    // Neither field is given a Missing rule here, so both follow what field does by default.
    static constexpr FieldOps fields[] = {
        field<&AutoFilter::range>("range"),
        field<&AutoFilter::criteria>("criteria"),
    };
};

void Codec<AutoFilter>::write(Sink& sink, const AutoFilter& filter) {
    write_record(sink, Record<AutoFilter>::fields, &filter);
}

void Codec<AutoFilter>::read(Source& source, AutoFilter& filter) {
    read_record(source, RecordName{"struct ", {}, Record<AutoFilter>::name}, Record<AutoFilter>::fields, &filter);
}

}  // namespace orlith_core::json
