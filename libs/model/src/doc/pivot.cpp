#include "orlith_model/doc/pivot.h"

#include "orlith_core/addr_json.h"

namespace orlith_core::json {

using orlith_model::features::PivotCalcField;
using orlith_model::features::PivotField;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotTable;
using orlith_model::features::PivotValue;

namespace {

// Every pivot key may be missing and keeps the default record's value.
template <auto Member>
constexpr FieldOps optional_key(std::string_view key) {
    return field<Member>(key, Missing::Default);
}

template <typename T>
void read_pivot_record(Source& source, T& record) {
    read_record(source, RecordName{"struct ", {}, Record<T>::name}, Record<T>::fields, &record);
}

}  // namespace

template <>
struct Record<PivotField> {
    static constexpr std::string_view name = "PivotField";
    static constexpr FieldOps fields[] = {
        optional_key<&PivotField::source_col>("source_col"),
        optional_key<&PivotField::sort>("sort"),
        optional_key<&PivotField::date_group>("date_group"),
        optional_key<&PivotField::collapsed_items>("collapsed_items"),
        optional_key<&PivotField::item_order>("item_order"),
    };
};

template <>
struct Record<PivotValue> {
    static constexpr std::string_view name = "PivotValue";
    static constexpr FieldOps fields[] = {
        optional_key<&PivotValue::source_col>("source_col"),
        optional_key<&PivotValue::func>("func"),
        optional_key<&PivotValue::name>("name"),
        optional_key<&PivotValue::show_as>("show_as"),
        optional_key<&PivotValue::number_format>("number_format"),
    };
};

template <>
struct Record<PivotFilter> {
    static constexpr std::string_view name = "PivotFilter";
    static constexpr FieldOps fields[] = {
        optional_key<&PivotFilter::source_col>("source_col"),
        optional_key<&PivotFilter::selected>("selected"),
        optional_key<&PivotFilter::item_order>("item_order"),
    };
};

template <>
struct Record<PivotCalcField> {
    static constexpr std::string_view name = "PivotCalcField";
    static constexpr FieldOps fields[] = {
        optional_key<&PivotCalcField::name>("name"),
        optional_key<&PivotCalcField::formula>("formula"),
    };
};

template <>
struct Record<PivotTable> {
    static constexpr std::string_view name = "PivotTable";
    static constexpr FieldOps fields[] = {
        optional_key<&PivotTable::id>("id"),
        optional_key<&PivotTable::name>("name"),
        optional_key<&PivotTable::source>("source"),
        optional_key<&PivotTable::anchor>("anchor"),
        optional_key<&PivotTable::rows>("rows"),
        optional_key<&PivotTable::columns>("columns"),
        optional_key<&PivotTable::values>("values"),
        optional_key<&PivotTable::filters>("filters"),
        optional_key<&PivotTable::layout>("layout"),
        optional_key<&PivotTable::grand_totals_rows>("grand_totals_rows"),
        optional_key<&PivotTable::grand_totals_cols>("grand_totals_cols"),
        optional_key<&PivotTable::subtotals>("subtotals"),
        optional_key<&PivotTable::subtotals_top>("subtotals_top"),
        optional_key<&PivotTable::style>("style"),
        optional_key<&PivotTable::show_headers>("show_headers"),
        optional_key<&PivotTable::last_range>("last_range"),
        optional_key<&PivotTable::calculated_fields>("calculated_fields"),
        optional_key<&PivotTable::values_on_rows>("values_on_rows"),
        optional_key<&PivotTable::values_position>("values_position"),
    };
};

void Codec<PivotField>::write(Sink& sink, const PivotField& field) {
    write_record(sink, Record<PivotField>::fields, &field);
}
void Codec<PivotField>::read(Source& source, PivotField& field) { read_pivot_record(source, field); }

void Codec<PivotValue>::write(Sink& sink, const PivotValue& value) {
    write_record(sink, Record<PivotValue>::fields, &value);
}
void Codec<PivotValue>::read(Source& source, PivotValue& value) { read_pivot_record(source, value); }

void Codec<PivotFilter>::write(Sink& sink, const PivotFilter& filter) {
    write_record(sink, Record<PivotFilter>::fields, &filter);
}
void Codec<PivotFilter>::read(Source& source, PivotFilter& filter) { read_pivot_record(source, filter); }

void Codec<PivotCalcField>::write(Sink& sink, const PivotCalcField& field) {
    write_record(sink, Record<PivotCalcField>::fields, &field);
}
void Codec<PivotCalcField>::read(Source& source, PivotCalcField& field) { read_pivot_record(source, field); }

void Codec<PivotTable>::write(Sink& sink, const PivotTable& table) {
    write_record(sink, Record<PivotTable>::fields, &table);
}
void Codec<PivotTable>::read(Source& source, PivotTable& table) { read_pivot_record(source, table); }

}  // namespace orlith_core::json
