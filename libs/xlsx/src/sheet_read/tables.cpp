#include <string>

#include "elements.h"
#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/xml/xstring.h"
#include "pass.h"

namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::features::TableColumn;
using orlith_model::features::TotalsFn;

TotalsFn totals_of(std::optional<std::string_view> word) {
    static constexpr std::pair<std::string_view, TotalsFn> WORDS[] = {
        {"average", TotalsFn::Average}, {"count", TotalsFn::Count}, {"countNums", TotalsFn::CountNums},
        {"max", TotalsFn::Max},         {"min", TotalsFn::Min},     {"sum", TotalsFn::Sum},
        {"stdDev", TotalsFn::StdDev},   {"var", TotalsFn::Var},     {"custom", TotalsFn::Custom},
    };
    for (const auto& [text, fn] : WORDS) {
        if (word == text) return fn;
    }
    return TotalsFn::None;
}

std::optional<std::string> formula_child(const xml::El& el, std::string_view name) {
    const xml::El* child = el.child(name);
    if (child == nullptr) return std::nullopt;
    return fmla::from_file(orlith_core::utf8::trim(child->text));
}

std::optional<std::string> text_attr(const xml::El& el, std::string_view name) {
    const auto text = el.attr(name);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

TableColumn read_table_column(const xml::El& el) {
    TableColumn column;
    column.totals = totals_of(el.attr("totalsRowFunction"));
    // A custom function's formula takes the label's place.
    column.totals_label = column.totals == TotalsFn::Custom ? formula_child(el, "totalsRowFormula")
                                                            : text_attr(el, "totalsRowLabel");
    column.name = xml::decode_xstring(el.attr("name").value_or(""));
    column.formula = formula_child(el, "calculatedColumnFormula");
    column.unique_name = text_attr(el, "uniqueName");
    if (const xml::El* xml_pr = el.child("xmlColumnPr")) {
        const auto map_id = xml_pr->attr_u32("mapId");
        const auto xpath = xml_pr->attr("xpath");
        if (map_id && xpath) {
            column.xml = orlith_model::features::XmlColumnPr{
                .map_id = *map_id,
                .xpath = std::string(*xpath),
                .data_type = std::string(xml_pr->attr("xmlDataType").value_or("string")),
                .denormalized = xml_pr->attr_bool("denormalized") == true,
            };
        }
    }
    return column;
}

std::optional<orlith_model::features::Table> read_table(read::Ctx& ctx, const xml::El& el) {
    const auto range = orlith_core::addr::RangeRef::parse(el.attr("ref").value_or(""));
    if (!range) return std::nullopt;
    orlith_model::features::Table table;
    table.range = *range;
    table.name = std::string(el.attr("displayName").value_or(el.attr("name").value_or("Table")));
    table.header_row = el.attr_u32("headerRowCount") != 0u;
    const auto totals = el.attr_u32("totalsRowCount");
    table.totals_row = totals && *totals != 0;
    if (const xml::El* columns = el.child("tableColumns")) {
        for (const xml::El& column : columns->kids("tableColumn")) table.columns.push_back(read_table_column(column));
    }
    if (const xml::El* info = el.child("tableStyleInfo")) {
        table.style = std::string(info->attr("name").value_or(""));
        table.banded_rows = info->attr_bool("showRowStripes") == true;
        table.banded_cols = info->attr_bool("showColumnStripes") == true;
        table.first_col = info->attr_bool("showFirstColumn") == true;
        table.last_col = info->attr_bool("showLastColumn") == true;
    }
    if (const xml::El* filter = el.child("autoFilter")) {
        table.filter_button = true;
        if (auto read = read_autofilter(ctx, *filter)) table.filter = std::move(read->criteria);
    }
    if (el.attr("tableType") == "xml") {
        table.table_type = "xml";
        table.connection_id = el.attr_u32("connectionId");
    }
    table.id = ctx.take_id();
    return table;
}

void read_table_parts(Pass& pass, const xml::El& el) {
    for (const xml::El& part : el.kids("tablePart")) {
        const package::Rel* rel = pass.rel(part.attr("id"));
        if (rel == nullptr) continue;
        auto tree = pass.ctx.optional_xml(rel->target);
        if (!tree) {
            pass.failure = tree.error();
            return;
        }
        if (!*tree) continue;
        if (auto table = read_table(pass.ctx, **tree)) pass.sheet.tables.push_back(std::move(*table));
    }
}

}  // namespace orlith_xlsx::sheet_read
