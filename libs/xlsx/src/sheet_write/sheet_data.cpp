#include "sheet_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <string>

#include "append.h"
#include "head.h"
#include "orlith_xlsx/array_formula/needs_array.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/passthrough/data_tables.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/sheet_write/col_width.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::CellPicture;
using orlith_model::features::LineInfo;
using orlith_model::sheet::Sheet;

constexpr std::uint64_t NONE = std::numeric_limits<std::uint64_t>::max();

std::uint64_t key(CellRef pos) noexcept { return std::uint64_t(pos.row) << 32 | pos.col; }

// The four ordered sources of positions, each read at its head.
struct Heads {
    orlith_model::store::CellIterator cell;
    orlith_model::sheet::PictureMap::const_iterator picture, pictures_end;
    std::vector<SpilledValue>::const_iterator spilled, spilled_end;
    std::map<CellRef, std::string>::const_iterator header, headers_end;

    std::uint64_t cell_key() const noexcept { return cell == std::default_sentinel ? NONE : key((*cell).pos); }
    std::uint64_t picture_key() const noexcept { return picture == pictures_end ? NONE : key(picture->first); }
    std::uint64_t spilled_key() const noexcept { return spilled == spilled_end ? NONE : key(spilled->pos); }
    std::uint64_t header_key() const noexcept { return header == headers_end ? NONE : key(header->first); }
    std::uint64_t next() const noexcept {
        return std::min({cell_key(), picture_key(), spilled_key(), header_key()});
    }
};

bool row_worth_writing(const LineInfo& info) noexcept {
    return info.hidden || info.outline > 0 || info.collapsed || info.custom || info.size || info.style;
}

void open_row(std::string& out, std::uint32_t row, const LineInfo* info, std::size_t style_count) {
    out += "<row r=\"";
    append_uint(out, std::uint64_t(row) + 1);
    out += '"';
    if (info == nullptr) return;
    if (info->style) {
        append_attr(out, "s", clamp_style(*info->style, style_count));
        out += " customFormat=\"1\"";
    }
    if (info->size) {
        const double height = std::max(double(*info->size), 0.0);
        const auto kept = kept_height(*info);
        append_attr(out, "ht", xml::num(kept ? *kept : std::round(height * 0.75 * 100) / 100));
        if (info->custom) out += " customHeight=\"1\"";
    }
    if (info->hidden) out += " hidden=\"1\"";
    if (info->outline > 0) append_attr(out, "outlineLevel", std::min<std::uint8_t>(info->outline, 7));
    if (info->collapsed) out += " collapsed=\"1\"";
}

const Value EMPTY;

// The value the file can hold: an array's top-left element (one level down at most),
// #SPILL! and #CALC! as #VALUE!, #CIRC! as 0.
Value reduced(const Value& value) {
    const Value* v = &value;
    for (int depth = 0; depth < 2 && v->is_array(); ++depth) {
        const auto& data = v->as_array().data;
        v = data.empty() ? &EMPTY : &data.front();
    }
    if (v->is_array()) return EMPTY;
    if (v->is_error()) {
        switch (v->as_error().kind) {
            case CellError::Spill:
            case CellError::Calc: return Value::error(CellError::Value);
            case CellError::Circ: return Value::number(0);
            default: break;
        }
    }
    return *v;
}

class CellWriter {
public:
    CellWriter(std::string& out, const orlith_model::workbook::Workbook& book, std::size_t sheet, write::Out& ctx)
        : out_(out), book_(book), sheet_index_(sheet), sheet_(*book.sheets[sheet]), ctx_(ctx),
          style_count_(book.styles.size()), data_tables_(passthrough::unchanged_data_tables(sheet_)) {}

    std::size_t style_count() const noexcept { return style_count_; }

    void picture(const orlith_core::Shared<CellPicture>& pic) {
        auto& pictures = ctx_.pictures;
        const auto [it, added] = pictures.positions.try_emplace(&pic.get(), pictures.pictures.size() + 1);
        if (added) pictures.pictures.push_back(pic);
        out_ += " t=\"e\"";
        append_attr(out_, "vm", it->second);
        out_ += "><v>#VALUE!</v></c>";
    }

    void content(CellRef pos, const Cell* stored, const Value* spilled, const std::string* header) {
        if (header) {
            out_ += " t=\"s\"><v>";
            append_uint(out_, ctx_.sst.index(std::string_view(*header)));
            out_ += "</v></c>";
            return;
        }
        const Value& chosen = spilled ? *spilled : stored ? stored->value : EMPTY;
        const Value value = reduced(chosen);
        if (stored && stored->formula) {
            // A group's member is written whole, its text printed for its cell.
            if (const auto* kept = stored->formula.stored())
                formula(pos, *kept, value);
            else
                formula(pos, stored->formula.formula(), value);
        } else if (const auto table = data_tables_.find(pos); table != data_tables_.end()) {
            data_table(*table->second, value);
        } else {
            plain(value);
        }
    }

private:
    void plain(const Value& value) {
        switch (value.kind()) {
            case Value::Kind::Number:
                out_ += "><v>";
                xml::append_num(out_, value.as_number());
                out_ += "</v></c>";
                return;
            case Value::Kind::Text:
                out_ += " t=\"s\"><v>";
                append_uint(out_, ctx_.sst.index(value.as_text()));
                out_ += "</v></c>";
                return;
            case Value::Kind::Bool:
                out_ += value.as_bool() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
                return;
            case Value::Kind::Error:
                out_ += " t=\"e\"><v>";
                out_ += value.as_error().literal();
                out_ += "</v></c>";
                return;
            default: out_ += "/>";
        }
    }

    // The formula's text as the file gave it while the formula is still the one read.
    std::string file_text(CellRef pos, const orlith_model::cell::Formula& f) const {
        if (sheet_.preserved && f.shift.none()) {
            const auto& kept = sheet_.preserved->formula_texts;
            const auto found = kept.find({pos.row, pos.col});
            if (found != kept.end() && found->second.program == f.text) return found->second.file;
        }
        return fmla::to_file(f);
    }

    void formula(CellRef pos, const orlith_model::cell::Formula& f, const Value& value) {
        std::optional<RangeRef> array;
        bool dynamic = false;
        if (f.array) {
            array = f.array;
        } else if (const auto* spill = sheet_.spill_ranges->find(pos); spill && spill->range.start != spill->range.end) {
            array = spill->range;
            dynamic = true;
        } else if (array_formula::needs_array(book_, sheet_index_, pos.row, pos.col, f, names_)) {
            array = RangeRef{pos, pos};
            dynamic = true;
        }
        if (dynamic) {
            out_ += " cm=\"1\"";
            ctx_.dynamic_arrays = true;
        }
        formula_type(value);
        if (array) {
            out_ += "<f t=\"array\" ref=\"";
            out_ += array->a1();
            out_ += "\">";
        } else {
            out_ += "<f>";
        }
        out_ += xml::esc(file_text(pos, f));
        out_ += "</f>";
        cached(value);
    }

    // A kept data table's element on the cell that carries it, with the cell's value.
    void data_table(const std::string& element, const Value& value) {
        formula_type(value);
        out_ += element;
        cached(value);
    }

    // The cell's type for a formula's cached value, and the end of its start tag.
    void formula_type(const Value& value) {
        switch (value.kind()) {
            case Value::Kind::Text: out_ += " t=\"str\""; break;
            case Value::Kind::Bool: out_ += " t=\"b\""; break;
            case Value::Kind::Error: out_ += " t=\"e\""; break;
            default: break;
        }
        out_ += '>';
    }

    // A formula's cached value and the end of its cell.
    void cached(const Value& value) {
        switch (value.kind()) {
            case Value::Kind::Number:
                out_ += "<v>";
                xml::append_num(out_, value.as_number());
                out_ += "</v>";
                break;
            case Value::Kind::Text:
                out_ += "<v>";
                out_ += xml::esc_xstring(value.as_text());
                out_ += "</v>";
                break;
            case Value::Kind::Bool: out_ += value.as_bool() ? "<v>1</v>" : "<v>0</v>"; break;
            case Value::Kind::Error:
                out_ += "<v>";
                out_ += value.as_error().literal();
                out_ += "</v>";
                break;
            default: ctx_.full_calc_on_load = true;
        }
        out_ += "</c>";
    }

    std::string& out_;
    const orlith_model::workbook::Workbook& book_;
    std::size_t sheet_index_;
    const Sheet& sheet_;
    write::Out& ctx_;
    std::size_t style_count_;
    array_formula::NameTrees names_;
    std::map<CellRef, const std::string*> data_tables_;
};

}  // namespace

void write_sheet_data(std::string& out, const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                      const Prepared& prepared, write::Out& ctx) {
    const Sheet& sheet = *book.sheets[sheet_index];
    CellWriter writer(out, book, sheet_index, ctx);
    const std::size_t style_count = writer.style_count();
    Heads heads{sheet.cells.iter().begin(),
                sheet.cell_pictures->begin(),
                sheet.cell_pictures->end(),
                prepared.spilled.begin(),
                prepared.spilled.end(),
                prepared.header_names.begin(),
                prepared.header_names.end()};
    auto record = sheet.rows->begin();
    const auto records_end = sheet.rows->end();

    out += "<sheetData>";
    for (;;) {
        const std::uint64_t next = heads.next();
        const std::uint64_t next_cell_row = next == NONE ? NONE : next >> 32;
        const std::uint64_t record_row = record == records_end ? NONE : record->first;
        if (next_cell_row == NONE && record_row == NONE) break;
        const LineInfo* info = nullptr;
        if (record_row <= next_cell_row) info = &(record++)->second;
        if (record_row < next_cell_row) {
            if (!row_worth_writing(*info)) continue;
            open_row(out, static_cast<std::uint32_t>(record_row), info, style_count);
            out += "/>";
            continue;
        }
        const auto row = static_cast<std::uint32_t>(next_cell_row);
        open_row(out, row, info, style_count);
        out += '>';
        for (std::uint64_t at = heads.next(); at != NONE && (at >> 32) == row; at = heads.next()) {
            const CellRef pos{row, static_cast<std::uint32_t>(at)};
            const Cell* stored = nullptr;
            if (heads.cell_key() == at) {
                stored = &(*heads.cell).cell;
                ++heads.cell;
            }
            const orlith_core::Shared<CellPicture>* picture = nullptr;
            if (heads.picture_key() == at) picture = &(heads.picture++)->second;
            const Value* spilled = nullptr;
            if (heads.spilled_key() == at) spilled = (heads.spilled++)->value;
            const std::string* header = nullptr;
            if (heads.header_key() == at) header = &(heads.header++)->second;

            out += "<c r=\"";
            append_cell(out, pos.row, pos.col);
            out += '"';
            if (stored && stored->style != 0) {
                if (const auto s = clamp_style(stored->style, style_count); s != 0) append_attr(out, "s", s);
            }
            if (picture) {
                writer.picture(*picture);
            } else {
                writer.content(pos, stored, spilled, header);
            }
        }
        out += "</row>";
    }
    out += "</sheetData>";
}

}  // namespace orlith_xlsx::sheet_write
