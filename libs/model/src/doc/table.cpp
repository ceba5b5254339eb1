/*
 * Maps tables and their columns to and from JSON records. A field table per type lists the keys
 * and missing-key policies, and where a type has a writer and reader here, both walk that one
 * table. A table's columns are nested through its columns entry, so a change to the column record
 * also changes the form of every table that has columns.
 */
#include "orlith_model/doc/table.h"

#include "orlith_core/addr_json.h"
#include "orlith_model/doc/autofilter.h"

namespace orlith_core::json {

using orlith_model::features::Table;
using orlith_model::features::TableColumn;
using orlith_model::features::XmlColumnPr;

// Has a field table but no Codec bodies here, unlike the other two types. As an explicit
// specialisation it must come before any use that would instantiate it, so keep it above the
// records that follow.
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
    // Two policies for a missing key are in use: Absent for totals_label and formula, Default for
    // unique_name and xml. name and totals set none.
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

template <>
struct Record<Table> {
    static constexpr std::string_view name = "Table";
    // Only filter, table_type and connection_id set a policy for a missing key. No entry asks for
    // OmitIfEmpty, so emission is left to the default of field() throughout.
    static constexpr FieldOps fields[] = {
        field<&Table::id>("id"),
        field<&Table::name>("name"),
        field<&Table::range>("range"),
        field<&Table::header_row>("header_row"),
        field<&Table::totals_row>("totals_row"),
        field<&Table::columns>("columns"),
        field<&Table::style>("style"),
        field<&Table::banded_rows>("banded_rows"),
        field<&Table::banded_cols>("banded_cols"),
        field<&Table::first_col>("first_col"),
        field<&Table::last_col>("last_col"),
        field<&Table::filter_button>("filter_button"),
        field<&Table::filter>("filter", Missing::Default),
        field<&Table::table_type>("table_type", Missing::Default),
        field<&Table::connection_id>("connection_id", Missing::Default),
    };
};

void Codec<Table>::write(Sink& sink, const Table& table) { write_record(sink, Record<Table>::fields, &table); }

void Codec<Table>::read(Source& source, Table& table) {
    read_record(source, RecordName{"struct ", {}, Record<Table>::name}, Record<Table>::fields, &table);
}

}  // namespace orlith_core::json
