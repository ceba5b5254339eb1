/*
 * Maps table columns and their XML properties to and from JSON. Each `Record` pairs a key with a
 * member, and `write` and `read` of `TableColumn` walk the same list, which keeps the two
 * directions matched.
 */
#include "orlith_model/features/json.h"

namespace orlith_core::json {

using orlith_model::features::TableColumn;
using orlith_model::features::XmlColumnPr;

template <>
struct Record<XmlColumnPr> {
    static constexpr std::string_view name = "XmlColumnPr";
    static constexpr FieldOps fields[] = {
        field<&XmlColumnPr::map_id>("map_id"),
        field<&XmlColumnPr::xpath>("xpath"),
        field<&XmlColumnPr::data_type>("data_type"),
        field<&XmlColumnPr::denormalized>("denormalized"),
    };
};

template <>
struct Record<TableColumn> {
    static constexpr std::string_view name = "TableColumn";
    // A member missing from this list is neither written nor read. The last four entries pass a
    // `Missing` mode, while the first two rely on the default of `field`.
    static constexpr FieldOps fields[] = {
        field<&TableColumn::name>("name"),
        field<&TableColumn::totals>("totals"),
        field<&TableColumn::totals_label>("totals_label", Missing::Absent),
        field<&TableColumn::formula>("formula", Missing::Absent),
        field<&TableColumn::unique_name>("unique_name", Missing::Default),
        field<&TableColumn::xml>("xml", Missing::Default),
    };
};

void Codec<TableColumn>::write(Sink& sink, const TableColumn& column) {
    write_record(sink, Record<TableColumn>::fields, &column);
}

void Codec<TableColumn>::read(Source& source, TableColumn& column) {
    read_record(source, RecordName{"struct ", {}, Record<TableColumn>::name}, Record<TableColumn>::fields, &column);
}

}  // namespace orlith_core::json
