#include <algorithm>

#include "append.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/sheet_write/ranges_xml.h"
#include "orlith_xlsx/sheet_write/table_name.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "tail.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_core::addr::RangeRef;
using orlith_model::features::Table;
using orlith_model::features::TableColumn;
using orlith_model::features::TotalsFn;

constexpr std::string_view TABLE_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml";

std::string_view totals_word(TotalsFn fn) noexcept {
    switch (fn) {
        case TotalsFn::Average: return "average";
        case TotalsFn::Count: return "count";
        case TotalsFn::CountNums: return "countNums";
        case TotalsFn::Max: return "max";
        case TotalsFn::Min: return "min";
        case TotalsFn::Sum: return "sum";
        case TotalsFn::StdDev: return "stdDev";
        case TotalsFn::Var: return "var";
        case TotalsFn::Custom: return "custom";
        case TotalsFn::None: break;
    }
    return "";
}

// The filter's range: the table without its totals row, corners in order.
RangeRef filter_range(const Table& table) {
    RangeRef r = table.range;
    if (table.totals_row && r.end.row > r.start.row) --r.end.row;
    return {{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)},
            {std::max(r.start.row, r.end.row), std::max(r.start.col, r.end.col)}};
}

void column_xml(std::string& out, const Table& table, std::size_t k, const std::string& name) {
    out += "<tableColumn";
    append_attr(out, "id", std::uint64_t(k) + 1);
    const TableColumn* column = k < table.columns.size() ? &table.columns[k] : nullptr;
    if (column != nullptr && column->unique_name) out += " uniqueName=\"" + xml::esc_attr(*column->unique_name) + "\"";
    out += " name=\"" + xml::esc_attr(xml::encode_xstring(name)) + "\"";
    if (column == nullptr) {
        out += "/>";
        return;
    }
    if (table.totals_row) {
        if (column->totals != TotalsFn::None) {
            append_attr(out, "totalsRowFunction", totals_word(column->totals));
        } else if (column->totals_label) {
            out += " totalsRowLabel=\"" + xml::esc_attr(*column->totals_label) + "\"";
        }
    }
    const bool calculated = column->formula && !column->formula->empty();
    const bool totals_formula = column->totals == TotalsFn::Custom && table.totals_row && column->totals_label;
    if (!calculated && !totals_formula && !column->xml) {
        out += "/>";
        return;
    }
    out += '>';
    if (calculated) {
        out +=
            "<calculatedColumnFormula>" + xml::esc(fmla::text_to_file(*column->formula)) + "</calculatedColumnFormula>";
    }
    if (totals_formula) {
        out += "<totalsRowFormula>" + xml::esc(fmla::text_to_file(*column->totals_label)) + "</totalsRowFormula>";
    }
    if (column->xml) {
        const auto& x = *column->xml;
        out += "<xmlColumnPr";
        append_attr(out, "mapId", x.map_id);
        out += " xpath=\"" + xml::esc_attr(x.xpath) + "\"";
        if (x.denormalized) out += " denormalized=\"1\"";
        out += " xmlDataType=\"" + xml::esc_attr(x.data_type) + "\"/>";
    }
    out += "</tableColumn>";
}

std::string table_xml(const Table& table, const std::vector<std::string>& names, std::uint32_t id,
                      const std::string& name, write::Out& package) {
    std::string out(xml::DECLARATION);
    out += "<table xmlns=\"";
    out += write::uri::SPREADSHEET_MAIN;
    out += '"';
    append_attr(out, "id", id);
    const std::string escaped = xml::esc_attr(name);
    out += " name=\"" + escaped + "\" displayName=\"" + escaped + "\" ref=\"" + table.range.a1() + "\"";
    if (!table.header_row) out += " headerRowCount=\"0\"";
    out += table.totals_row ? " totalsRowCount=\"1\"" : " totalsRowShown=\"0\"";
    if (table.table_type) out += " tableType=\"" + xml::esc_attr(*table.table_type) + "\"";
    if (table.connection_id) append_attr(out, "connectionId", *table.connection_id);
    out += '>';
    if (table.header_row && table.filter_button) out += autofilter_xml(filter_range(table), table.filter, package);
    out += "<tableColumns";
    append_attr(out, "count", std::uint64_t(names.size()));
    out += '>';
    for (std::size_t k = 0; k < names.size(); ++k) column_xml(out, table, k, names[k]);
    out += "</tableColumns>";
    // A table without a style stays without one: other programs would draw a default.
    if (!table.style.empty() || table.first_col || table.last_col || table.banded_rows || table.banded_cols) {
        out += "<tableStyleInfo";
        if (!table.style.empty()) out += " name=\"" + xml::esc_attr(table.style) + '"';
        out += " showFirstColumn=\"";
        out += table.first_col ? '1' : '0';
        out += "\" showLastColumn=\"";
        out += table.last_col ? '1' : '0';
        out += "\" showRowStripes=\"";
        out += table.banded_rows ? '1' : '0';
        out += "\" showColumnStripes=\"";
        out += table.banded_cols ? '1' : '0';
        out += "\"/>";
    }
    out += "</table>";
    return out;
}

}  // namespace

void tables_xml(std::string& out, const Prepared& prepared, write::Rels& rels, write::Out& package) {
    if (prepared.tables.empty()) return;
    std::string parts;
    for (const auto& [table, names] : prepared.tables) {
        const std::uint32_t file = ++package.last_table_part;
        const std::uint32_t id = ++package.last_table_id;
        const std::string name = table_name(table->name, id, package);
        const std::string number = std::to_string(file);
        package.part("xl/tables/table" + number + ".xml", table_xml(*table, names, id, name, package), TABLE_TYPE);
        parts += "<tablePart r:id=\"" + rels.add("table", "../tables/table" + number + ".xml") + "\"/>";
    }
    out += "<tableParts";
    append_attr(out, "count", std::uint64_t(prepared.tables.size()));
    out += '>' + parts + "</tableParts>";
}

}  // namespace orlith_xlsx::sheet_write
