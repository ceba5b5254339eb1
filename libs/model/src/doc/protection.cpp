#include "orlith_model/doc/protection.h"

#include "orlith_core/addr_json.h"

namespace orlith_core::json {

using orlith_model::features::EditRange;
using orlith_model::features::SheetProtection;

template <>
struct Record<SheetProtection> {
    static constexpr std::string_view name = "SheetProtection";
    // The two passwords may be missing from the array form too, so a short array
    // names the first flag it lacks.
    static constexpr FieldOps fields[] = {
        field<&SheetProtection::password>("password", Missing::Default, Emit::OmitIfAbsent),
        field<&SheetProtection::password_hash>("password_hash", Missing::Default, Emit::OmitIfAbsent),
        field<&SheetProtection::select_locked>("select_locked"),
        field<&SheetProtection::select_unlocked>("select_unlocked"),
        field<&SheetProtection::format_cells>("format_cells"),
        field<&SheetProtection::format_columns>("format_columns"),
        field<&SheetProtection::format_rows>("format_rows"),
        field<&SheetProtection::insert_columns>("insert_columns"),
        field<&SheetProtection::insert_rows>("insert_rows"),
        field<&SheetProtection::delete_columns>("delete_columns"),
        field<&SheetProtection::delete_rows>("delete_rows"),
        field<&SheetProtection::sort>("sort"),
        field<&SheetProtection::autofilter>("autofilter"),
        field<&SheetProtection::edit_objects>("edit_objects", Missing::Default),
        field<&SheetProtection::edit_scenarios>("edit_scenarios", Missing::Default),
    };
};

template <>
struct Record<EditRange> {
    static constexpr std::string_view name = "EditRange";
    static constexpr FieldOps fields[] = {
        field<&EditRange::title>("title"),
        field<&EditRange::ranges>("ranges"),
        field<&EditRange::password>("password", Missing::Absent),
        field<&EditRange::security_descriptor>("security_descriptor", Missing::Default, Emit::OmitIfAbsent),
    };
};

void Codec<SheetProtection>::write(Sink& sink, const SheetProtection& protection) {
    write_record(sink, Record<SheetProtection>::fields, &protection);
}

void Codec<SheetProtection>::read(Source& source, SheetProtection& protection) {
    read_record(source, RecordName{"struct ", {}, Record<SheetProtection>::name}, Record<SheetProtection>::fields,
                &protection);
}

void Codec<EditRange>::write(Sink& sink, const EditRange& range) {
    write_record(sink, Record<EditRange>::fields, &range);
}

void Codec<EditRange>::read(Source& source, EditRange& range) {
    read_record(source, RecordName{"struct ", {}, Record<EditRange>::name}, Record<EditRange>::fields, &range);
}

}  // namespace orlith_core::json
