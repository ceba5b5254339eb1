#include "orlith_xlsx/pivot/source.h"

#include <algorithm>

#include "orlith_core/utf8.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/write/name_chars.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::pivot {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::workbook::Workbook;

namespace {

constexpr unsigned MAX_DEPTH = 4;
constexpr std::uint32_t LAST_ROW = 1'048'575;
constexpr std::uint32_t LAST_COL = 16'383;

std::string_view cleaned(std::string_view text) {
    text = orlith_core::utf8::trim(text);
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    return orlith_core::utf8::trim(text);
}

// A name another program can use as the source by itself; one that reads as a cell
// reference would be taken for that cell.
bool name_like(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t at = 0; at < name.size();) {
        const bool first = at == 0;
        const char32_t c = orlith_core::utf8::decode(name, at);
        const bool alphabetic = write::is_name_alphabetic(c);
        const bool allowed = first ? alphabetic || c == '_'
                                   : alphabetic || write::is_name_numeric(c) || c == '.' || c == '_';
        if (!allowed) return false;
    }
    return !CellRef::parse(name);
}

std::string name_source_xml(std::string_view name) {
    return "<worksheetSource name=\"" + xml::esc_attr(name) + "\"/>";
}

// 'It''s here' → It's here
std::string unquoted_sheet(std::string_view text) {
    while (!text.empty() && text.front() == '\'') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\'') text.remove_suffix(1);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
    }
    return out;
}

std::optional<Resolved> from_table(const Workbook& book, orlith_model::workbook::TablePos pos) {
    const auto* sheet = book.sheet(pos.sheet);
    if (!sheet || pos.table >= sheet->tables.size()) return std::nullopt;
    const auto& table = sheet->tables[pos.table];
    if (!table.header_row) return std::nullopt;
    const RangeRef& r = table.range;
    const std::uint32_t first_row = std::min(r.start.row, r.end.row);
    std::uint32_t last_row = std::max(r.start.row, r.end.row);
    if (table.totals_row && last_row > first_row) --last_row;
    const RangeRef range{CellRef{first_row, std::min(r.start.col, r.end.col)},
                         CellRef{last_row, std::max(r.start.col, r.end.col)}};
    std::string element = name_like(table.name) ? name_source_xml(table.name) : range_source_xml(sheet->name, range);
    return Resolved{range, pos.sheet, std::move(element)};
}

// Whole rows or columns cut to the cells the sheet uses.
std::optional<RangeRef> cut_to_used(const orlith_model::sheet::Sheet& sheet, RangeRef range) {
    const bool all_rows = range.start.row == 0 && range.end.row >= LAST_ROW;
    const bool all_cols = range.start.col == 0 && range.end.col >= LAST_COL;
    if (!all_rows && !all_cols) return range;
    const auto used = sheet.used_range();
    if (!used) return std::nullopt;
    const RangeRef overlap{CellRef{std::max(range.start.row, used->start.row), std::max(range.start.col, used->start.col)},
                           CellRef{std::min(range.end.row, used->end.row), std::min(range.end.col, used->end.col)}};
    if (overlap.start.row > overlap.end.row || overlap.start.col > overlap.end.col) return std::nullopt;
    return overlap;
}

std::optional<Resolved> from_name(const Workbook& book, std::string_view text, std::size_t default_sheet,
                                  unsigned depth) {
    const auto* defined = book.name(text, default_sheet);
    if (!defined) return std::nullopt;
    auto inner = resolve_source(book, defined->formula, default_sheet, depth + 1);
    if (!inner) return std::nullopt;
    if (!defined->scope) {
        inner->element = name_source_xml(defined->name);
        return inner;
    }
    const auto* sheet = book.sheet(inner->sheet);
    if (!sheet) return std::nullopt;
    inner->element = range_source_xml(sheet->name, inner->range);
    return inner;
}

}  // namespace

std::string range_source_xml(std::string_view sheet_name, const RangeRef& range) {
    return "<worksheetSource ref=\"" + range.a1() + "\" sheet=\"" +
           xml::esc_attr(orlith_core::utf8::first_chars(sheet_name, write::SHEET_NAME_CHARS)) + "\"/>";
}

std::optional<Resolved> resolve_source(const Workbook& book, std::string_view text, std::size_t default_sheet,
                                       unsigned depth) {
    text = cleaned(text);
    if (depth > MAX_DEPTH || text.empty()) return std::nullopt;
    if (const auto table = book.table(text)) return from_table(book, *table);

    std::optional<std::string> sheet_text;
    std::string_view range_text = text;
    if (const auto bang = text.rfind('!'); bang != std::string_view::npos) {
        sheet_text = unquoted_sheet(text.substr(0, bang));
        range_text = text.substr(bang + 1);
    }
    const auto range = RangeRef::parse(range_text);
    if (!range) {
        if (sheet_text) return std::nullopt;
        return from_name(book, text, default_sheet, depth);
    }
    const std::optional<std::size_t> index = sheet_text ? book.sheet_index(*sheet_text) : default_sheet;
    const auto* sheet = index ? book.sheet(*index) : nullptr;
    if (!sheet) return std::nullopt;
    auto cut = cut_to_used(*sheet, *range);
    if (!cut) return std::nullopt;
    return Resolved{*cut, *index, range_source_xml(sheet->name, *cut)};
}

}  // namespace orlith_xlsx::pivot
