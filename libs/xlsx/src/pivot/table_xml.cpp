#include "orlith_xlsx/pivot/table_xml.h"

#include <algorithm>
#include <unordered_set>

#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "table_fields.h"

namespace orlith_xlsx::pivot {

using namespace orlith_model::features;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

namespace {

constexpr std::string_view RANK_EXTENSION = "{E15A36E0-9728-4e99-A89B-3F7291B0FE68}";

bool blank(std::string_view text) { return orlith_core::utf8::trim(text).empty(); }

bool contains(const std::vector<std::size_t>& list, std::size_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

void append_attr(std::string& out, std::string_view name, std::size_t value) {
    out += ' ';
    out += name;
    out += "=\"" + std::to_string(value) + '"';
}

std::string location_ref(const PivotTable& table) {
    CellRef end = table.anchor;
    if (table.last_range) {
        end.row = std::max(end.row, table.last_range->end.row);
        end.col = std::max(end.col, table.last_range->end.col);
    }
    return RangeRef{table.anchor, end}.a1();
}

void append_location(std::string& out, const PivotTable& table, const TableFields& f) {
    const std::size_t rows = f.rows.size() + (f.values_on_rows ? 1 : 0);
    const std::size_t cols = f.cols.size();
    const std::size_t first_data_row = cols == 0 ? 1 : cols + (f.values_on_cols ? 1 : 0) + 1;
    std::size_t first_data_col = 0;
    if (table.layout == PivotLayout::Compact) {
        first_data_col = rows != 0 || cols != 0 ? 1 : 0;
    } else if (rows != 0 || cols != 0) {
        first_data_col = std::max<std::size_t>(rows, 1);
    }
    out += "<location ref=\"" + location_ref(table) + "\" firstHeaderRow=\"1\"";
    append_attr(out, "firstDataRow", first_data_row);
    append_attr(out, "firstDataCol", first_data_col);
    if (!f.pages.empty()) {
        append_attr(out, "rowPageCount", f.pages.size());
        out += " colPageCount=\"1\"";
    }
    out += "/>";
}

// Lower-cased texts, so that a label is matched against many once.
std::unordered_set<std::string> lowered(const std::vector<std::string>& texts) {
    std::unordered_set<std::string> out;
    for (const std::string& text : texts) out.insert(orlith_core::case_map::lower(text));
    return out;
}

std::vector<std::string> labels_of(const CField& field) {
    if (field.group) return field.group->items;
    std::vector<std::string> labels;
    labels.reserve(field.items.size());
    for (const Value& item : field.items) labels.push_back(label(item));
    return labels;
}

bool single_page_item(const TableFields& f, std::size_t index) {
    const auto page = std::find_if(f.pages.begin(), f.pages.end(), [index](const auto& p) { return p.first == index; });
    return page != f.pages.end() && page->second->selected && page->second->selected->size() == 1;
}

// Per label whether the field's filter hides it; all shown when it would hide every one.
std::vector<bool> hidden_labels(const TableFields& f, std::size_t index, const std::vector<std::string>& labels) {
    std::vector<bool> hidden(labels.size(), false);
    const auto filter = f.filter_by_field.find(index);
    if (filter == f.filter_by_field.end() || !filter->second->selected || single_page_item(f, index)) return hidden;
    const auto selected = lowered(*filter->second->selected);
    bool any_shown = false;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        hidden[k] = !selected.contains(orlith_core::case_map::lower(labels[k]));
        any_shown = any_shown || !hidden[k];
    }
    if (!any_shown) hidden.assign(labels.size(), false);
    return hidden;
}

void append_pivot_field(std::string& out, const PivotTable& table, const CField& field, std::size_t index,
                        const TableFields& f) {
    const bool page = std::any_of(f.pages.begin(), f.pages.end(), [index](const auto& p) { return p.first == index; });
    const char* axis = contains(f.rows, index)   ? "axisRow"
                       : contains(f.cols, index) ? "axisCol"
                       : page                    ? "axisPage"
                                                 : nullptr;
    out += "<pivotField";
    if (axis != nullptr) out += std::string(" axis=\"") + axis + '"';
    if (std::any_of(f.data.begin(), f.data.end(), [index](const auto& d) { return d.first == index; }))
        out += " dataField=\"1\"";
    if (field.formula) out += " dragToRow=\"0\" dragToCol=\"0\" dragToPage=\"0\"";
    if (table.layout == PivotLayout::Outline) out += " compact=\"0\"";
    if (table.layout == PivotLayout::Tabular) out += " compact=\"0\" outline=\"0\"";
    if (field.group) out += " numFmtId=\"14\"";

    const std::vector<std::string> labels = axis != nullptr ? labels_of(field) : std::vector<std::string>();
    const std::vector<bool> hidden = hidden_labels(f, index, labels);
    if (page && std::find(hidden.begin(), hidden.end(), true) != hidden.end())
        out += " multipleItemSelectionAllowed=\"1\"";
    out += " showAll=\"0\"";
    const PivotField* model = f.axis_field(index);
    if (model != nullptr && model->sort == PivotSort::Asc) out += " sortType=\"ascending\"";
    if (model != nullptr && model->sort == PivotSort::Desc) out += " sortType=\"descending\"";
    if (!table.subtotals) out += " defaultSubtotal=\"0\"";
    if (!table.subtotals_top) out += " subtotalTop=\"0\"";
    if (axis == nullptr) {
        out += "/>";
        return;
    }
    const auto collapsed = model != nullptr ? lowered(model->collapsed_items) : std::unordered_set<std::string>();
    out += "><items";
    append_attr(out, "count", labels.size() + (table.subtotals ? 1 : 0));
    out += '>';
    for (std::size_t k = 0; k < labels.size(); ++k) {
        out += "<item x=\"" + std::to_string(k) + '"';
        if (hidden[k]) out += " h=\"1\"";
        if (!collapsed.empty() && collapsed.contains(orlith_core::case_map::lower(labels[k]))) out += " sd=\"0\"";
        out += "/>";
    }
    if (table.subtotals) out += "<item t=\"default\"/>";
    out += "</items></pivotField>";
}

void append_page_fields(std::string& out, const Cache& cache, const TableFields& f) {
    if (f.pages.empty()) return;
    out += "<pageFields";
    append_attr(out, "count", f.pages.size());
    out += '>';
    for (const auto& [index, filter] : f.pages) {
        out += "<pageField";
        append_attr(out, "fld", index);
        if (filter->selected && filter->selected->size() == 1) {
            const std::string wanted = orlith_core::case_map::lower(filter->selected->front());
            const auto labels = labels_of(cache.fields[index]);
            const auto it = std::find_if(labels.begin(), labels.end(), [&](const std::string& label) {
                return orlith_core::case_map::lower(label) == wanted;
            });
            if (it != labels.end()) append_attr(out, "item", std::size_t(it - labels.begin()));
        }
        out += " hier=\"-1\"/>";
    }
    out += "</pageFields>";
}

constexpr std::string_view func_name(PivotFunc func) {
    switch (func) {
    case PivotFunc::Sum: return "Sum";
    case PivotFunc::Count: return "Count";
    case PivotFunc::Average: return "Average";
    case PivotFunc::Max: return "Max";
    case PivotFunc::Min: return "Min";
    case PivotFunc::Product: return "Product";
    case PivotFunc::CountNumbers: return "Count";
    case PivotFunc::StdDev: return "StdDev";
    case PivotFunc::StdDevP: return "StdDevp";
    case PivotFunc::Var: return "Var";
    case PivotFunc::VarP: return "Varp";
    }
    return "Sum";
}

constexpr std::string_view subtotal_attr(PivotFunc func) {
    switch (func) {
    case PivotFunc::Sum: return "";
    case PivotFunc::Count: return "count";
    case PivotFunc::Average: return "average";
    case PivotFunc::Max: return "max";
    case PivotFunc::Min: return "min";
    case PivotFunc::Product: return "product";
    case PivotFunc::CountNumbers: return "countNums";
    case PivotFunc::StdDev: return "stdDev";
    case PivotFunc::StdDevP: return "stdDevp";
    case PivotFunc::Var: return "var";
    case PivotFunc::VarP: return "varp";
    }
    return "";
}

constexpr std::string_view show_data_as(PivotShowAs show) {
    switch (show) {
    case PivotShowAs::PercentOfGrandTotal: return "percentOfTotal";
    case PivotShowAs::PercentOfColumnTotal: return "percentOfCol";
    case PivotShowAs::PercentOfRowTotal: return "percentOfRow";
    case PivotShowAs::RunningTotal: return "runTotal";
    case PivotShowAs::Normal:
    case PivotShowAs::Rank: break;
    }
    return "";
}

void append_data_fields(std::string& out, const Cache& cache, const TableFields& f,
                        const std::map<std::string, std::uint32_t>& format_ids) {
    if (f.data.empty()) return;
    const std::size_t base_field = !f.rows.empty() ? f.rows.front() : !f.cols.empty() ? f.cols.front() : 0;
    std::unordered_set<std::string> written;  // lower-cased
    out += "<dataFields";
    append_attr(out, "count", f.data.size());
    out += '>';
    for (const auto& [index, value] : f.data) {
        const std::string base = blank(value->name)
                                     ? std::string(func_name(value->func)) + " of " + cache.fields[index].name
                                     : value->name;
        std::string name = base;
        for (std::uint64_t n = 2; written.contains(orlith_core::case_map::lower(name)); ++n)
            name = base + std::to_string(n);
        written.insert(orlith_core::case_map::lower(name));

        out += "<dataField name=\"" + xml::esc_attr(name) + '"';
        append_attr(out, "fld", index);
        if (const auto subtotal = subtotal_attr(value->func); !subtotal.empty())
            out += " subtotal=\"" + std::string(subtotal) + '"';
        if (const auto show = show_data_as(value->show_as); !show.empty())
            out += " showDataAs=\"" + std::string(show) + '"';
        const bool on_base = value->show_as == PivotShowAs::RunningTotal || value->show_as == PivotShowAs::Rank;
        append_attr(out, "baseField", on_base ? base_field : 0);
        out += " baseItem=\"0\"";
        if (value->number_format) {
            if (const auto id = format_ids.find(*value->number_format); id != format_ids.end())
                append_attr(out, "numFmtId", id->second);
        }
        if (value->show_as != PivotShowAs::Rank) {
            out += "/>";
            continue;
        }
        out += "><extLst><ext uri=\"";
        out += RANK_EXTENSION;
        out += "\" xmlns:x14=\"";
        out += write::uri::X14_MAIN;
        out += "\"><x14:dataField pivotShowAs=\"rankDescending\"/></ext></extLst></dataField>";
    }
    out += "</dataFields>";
}

}  // namespace

void axis_fields_xml(std::string& out, std::string_view element, const std::vector<std::size_t>& fields, bool values,
                     std::size_t values_at) {
    const std::size_t count = fields.size() + (values ? 1 : 0);
    if (count == 0) return;
    out += '<';
    out += element;
    append_attr(out, "count", count);
    out += '>';
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (values && k == values_at) out += "<field x=\"-2\"/>";
        out += "<field x=\"" + std::to_string(fields[k]) + "\"/>";
    }
    if (values && values_at >= fields.size()) out += "<field x=\"-2\"/>";
    out += "</";
    out += element;
    out += '>';
}

std::string table_xml(const PivotTable& table, const Cache& cache, std::size_t position, std::uint32_t cache_id,
                      const std::map<std::string, std::uint32_t>& format_ids) {
    const TableFields f = TableFields::make(table, cache);
    std::size_t items = 0;
    for (const CField& field : cache.fields) items += field.items.size();
    std::string out;
    out.reserve(2048 + cache.fields.size() * 128 + items * 16);
    out += xml::DECLARATION;
    out += "<pivotTableDefinition xmlns=\"";
    out += write::uri::SPREADSHEET_MAIN;
    const std::string name = blank(table.name) ? "PivotTable" + std::to_string(position + 1) : table.name;
    out += "\" name=\"" + xml::esc_attr(name) + "\" cacheId=\"" + std::to_string(cache_id) +
           "\" applyNumberFormats=\"0\" applyBorderFormats=\"0\" applyFontFormats=\"0\" applyPatternFormats=\"0\" "
           "applyAlignmentFormats=\"0\" applyWidthHeightFormats=\"1\" dataCaption=\"Values\" updatedVersion=\"6\" "
           "minRefreshableVersion=\"3\" useAutoFormatting=\"1\" itemPrintTitles=\"1\" createdVersion=\"6\" indent=\"0\"";
    switch (table.layout) {
    case PivotLayout::Compact: out += " outline=\"1\" outlineData=\"1\""; break;
    case PivotLayout::Outline: out += " compact=\"0\" compactData=\"0\" outline=\"1\" outlineData=\"1\""; break;
    case PivotLayout::Tabular: out += " compact=\"0\" compactData=\"0\""; break;
    }
    if (table.values_on_rows) out += " dataOnRows=\"1\"";
    if (!table.show_headers) out += " showHeaders=\"0\"";
    if (!table.grand_totals_rows) out += " rowGrandTotals=\"0\"";
    if (!table.grand_totals_cols) out += " colGrandTotals=\"0\"";
    out += " multipleFieldFilters=\"0\">";
    append_location(out, table, f);

    out += "<pivotFields";
    append_attr(out, "count", cache.fields.size());
    out += '>';
    for (std::size_t i = 0; i < cache.fields.size(); ++i) append_pivot_field(out, table, cache.fields[i], i, f);
    out += "</pivotFields>";
    axis_fields_xml(out, "rowFields", f.rows, f.values_on_rows, f.values_at);
    axis_fields_xml(out, "colFields", f.cols, f.values_on_cols, f.values_at);
    append_page_fields(out, cache, f);
    append_data_fields(out, cache, f, format_ids);

    out += "<pivotTableStyleInfo";
    if (!table.style.empty()) out += " name=\"" + xml::esc_attr(table.style) + '"';
    out += " showRowHeaders=\"1\" showColHeaders=\"1\" showRowStripes=\"0\" showColStripes=\"0\" showLastColumn=\"1\"/>";
    out += "</pivotTableDefinition>";
    return out;
}

}  // namespace orlith_xlsx::pivot
