/*
 * Reads one worksheet part into a sheet holding cell values and merged ranges. The outer function
 * checks the begin and end records and passes what lies between to SheetReader, which tracks
 * whether it is inside the data block and which row and column came last. Row headers and cells
 * are accepted only inside that block and in strictly rising order, merges only outside it.
 * Formulas are skipped and their saved values kept. Cells collect in a builder and reach the sheet
 * only after the end record has been accepted.
 */
#include "orlith_xlsx/xlsb/worksheet.h"

#include <cmath>

#include "orlith_core/addr.h"
#include "orlith_core/cell_text.h"
#include "orlith_xlsx/le.h"
#include "orlith_xlsx/xlsb/cell_values.h"
#include "orlith_xlsx/xlsb/metadata.h"

namespace orlith_xlsx::xlsb {

using orlith_core::Result;
using orlith_core::SharedStr;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;

namespace {

constexpr std::uint16_t ROW = 0;
constexpr std::uint16_t BLANK = 1;
constexpr std::uint16_t RK = 2;
constexpr std::uint16_t ERROR = 3;
constexpr std::uint16_t BOOL = 4;
constexpr std::uint16_t REAL = 5;
constexpr std::uint16_t STRING = 6;
constexpr std::uint16_t SHARED = 7;
// The four formula types must stay next to each other, because the cell reader tests for them as a
// range.
constexpr std::uint16_t FORMULA_STRING = 8;
constexpr std::uint16_t FORMULA_REAL = 9;
constexpr std::uint16_t FORMULA_BOOL = 10;
constexpr std::uint16_t FORMULA_ERROR = 11;
constexpr std::uint16_t RICH_STRING = 62;
constexpr std::uint16_t SHEET_BEGIN = 129;
constexpr std::uint16_t SHEET_END = 130;
constexpr std::uint16_t DATA_BEGIN = 145;
constexpr std::uint16_t DATA_END = 146;
constexpr std::uint16_t MERGE = 176;

constexpr std::uint32_t MAX_SPANS = 16;
constexpr std::uint32_t MAX_TOKENS = 16'384;

// Covers types 1 to 11 and 62. A new cell type has to be added here, or its records are silently
// ignored.
bool is_cell(std::uint16_t type) { return (type >= BLANK && type <= FORMULA_ERROR) || type == RICH_STRING; }

// Takes the result of the read itself, so a failed read passes through unchanged and only real
// text is charged to the budget.
Result<Value, IoError> text_value(Result<std::string, IoError> text, Budget& budget) {
    if (!text) return text.error();
    if (auto r = budget.text(text->size()); !r) return r.error();
    return Value::from(*text);
}

// Reads only the value and leaves the cursor just behind it. For formula types the formula bytes
// are still to come, so the caller must skip them before checking for leftovers.
Result<Value, IoError> value(std::uint16_t type, Bytes& bytes, std::span<const SharedStr> shared, Budget& budget) {
    switch (type) {
        case RK: {
            auto rk = bytes.u32();
            if (!rk) return rk.error();
            auto number = rk_number(*rk);
            if (!number) return number.error();
            return Value::number(*number);
        }
        case ERROR:
        case FORMULA_ERROR: {
            auto code = bytes.byte();
            if (!code) return code.error();
            auto error = cell_error(*code);
            if (!error) return error.error();
            return Value::error(*error);
        }
        case BOOL:
        case FORMULA_BOOL: {
            auto b = bytes.byte();
            if (!b) return b.error();
            // Refuses bytes other than 0 and 1 instead of taking every nonzero byte as true.
            if (*b > 1) return invalid("invalid boolean value");
            return Value::boolean(*b == 1);
        }
        case REAL:
        case FORMULA_REAL: {
            auto raw = bytes.take(8);
            if (!raw) return raw.error();
            const double number = *le::read<double>(*raw, 0);
            // A double's bytes can encode infinity or NaN, which are kept out of the sheet.
            if (!std::isfinite(number)) return invalid("nonfinite numeric value");
            return Value::number(number);
        }
        case STRING:
        case FORMULA_STRING: {
            auto text = bytes.string(MAX_TEXT_CHARS, false);
            if (!text) return text.error();
            return text_value(std::move(**text), budget);
        }
        case SHARED: {
            auto index = bytes.u32();
            if (!index) return index.error();
            // With 5 shared strings the indexes 0 to 4 are valid. The text was charged to the
            // budget when the table was read, so it isn't charged again here.
            if (*index >= shared.size()) return invalid("shared-string index is out of bounds");
            return Value::from(shared[*index]);
        }
        case RICH_STRING: return text_value(rich_string(bytes), budget);
        // Blank cells end up here: they have no value bytes, and the empty value tells the caller
        // to store nothing.
        default: return Value();
    }
}

// Skips what follows a formula cell's saved value: its flags, tokens and extra bytes.
Result<void, IoError> skip_formula(Bytes& bytes) {
    if (auto flags = bytes.take(2); !flags) return flags.error();
    auto tokens = bytes.u32();
    if (!tokens) return tokens.error();
    // A formula cell must have at least one token byte, while the extra bytes below may be none.
    if (*tokens == 0 || *tokens > MAX_TOKENS) return invalid("invalid formula token length");
    if (auto r = bytes.take(*tokens); !r) return r.error();
    auto extra = bytes.u32();
    if (!extra) return extra.error();
    // The extra length has no limit of its own; take bounds it by what is left of the payload.
    if (auto r = bytes.take(*extra); !r) return r.error();
    return {};
}

struct Merge {
    std::uint32_t first_row, last_row, first_col, last_col;
};

// The file gives both rows before both columns. Fields 0, 2, 1, 3 mean rows 0 to 2 and columns 1
// to 3. Bounds and order are left to the caller.
Result<Merge, IoError> merge(Span payload) {
    Bytes bytes(payload);
    std::uint32_t fields[4];
    for (std::uint32_t& field : fields) {
        auto v = bytes.u32();
        if (!v) return v.error();
        field = *v;
    }
    if (auto r = bytes.done(); !r) return r.error();
    return Merge{fields[0], fields[1], fields[2], fields[3]};
}

// The worksheet part after its begin record.
class SheetReader {
public:
    // The reader keeps references and a view, so the sheet, shared strings, budget and report must
    // all outlive it.
    SheetReader(Sheet& sheet, std::span<const SharedStr> shared, Budget& budget, ReadReport& report)
        : sheet_(sheet), shared_(shared), budget_(budget), report_(report) {}

    Result<void, IoError> record(const Record& record);
    // Meant to be called once, after complete has returned true and the end record has been
    // checked.
    orlith_model::store::CellStore finish() { return cells_.finish(); }
    // True only when a data block was opened and closed again, so a sheet with no data block is
    // refused.
    bool complete() const noexcept { return seen_ && !inside_; }

private:
    Result<void, IoError> merged_range(Span payload);
    Result<void, IoError> row_header(Span payload);
    Result<void, IoError> cell(const Record& record);

    Sheet& sheet_;
    std::span<const SharedStr> shared_;
    Budget& budget_;
    ReadReport& report_;
    orlith_model::store::CellStore::Builder cells_;
    // True between the data begin and data end records; seen_ stays true afterwards, which is what
    // bars a second block.
    bool inside_ = false;
    bool seen_ = false;
    // Says whether row_ holds a real row. Its starting 0 would otherwise make a first row numbered
    // 0 look out of order.
    bool row_seen_ = false;
    // Does the same for last_col_, and is cleared by each row header so that columns can start
    // over.
    bool cell_in_row_ = false;
    std::uint32_t row_ = 0;
    std::uint32_t last_col_ = 0;
};

// Dispatches on the record type. Types not handled here are accepted and ignored, both inside and
// outside the data block.
Result<void, IoError> SheetReader::record(const Record& record) {
    switch (record.type) {
        case MERGE: return merged_range(record.payload);
        case DATA_BEGIN:
            if (seen_) return invalid("duplicate worksheet data");
            if (auto r = Bytes(record.payload).done(); !r) return r;
            inside_ = seen_ = true;
            return {};
        case DATA_END:
            if (!inside_) return invalid("unexpected worksheet data end");
            if (auto r = Bytes(record.payload).done(); !r) return r;
            inside_ = false;
            return {};
        case ROW: return row_header(record.payload);
        default: return is_cell(record.type) ? cell(record) : Result<void, IoError>();
    }
}

Result<void, IoError> SheetReader::merged_range(Span payload) {
    if (inside_) return invalid("merge inside worksheet data");
    auto m = merge(payload);
    if (!m) return m.error();
    // A bad range only costs a warning and is dropped, unlike other bad records, which fail the
    // sheet. It doesn't count towards the merge limit.
    if (m->last_col > MAX_COL || m->last_row > MAX_ROW || m->first_row > m->last_row || m->first_col > m->last_col) {
        report_.warn(std::string(BAD_MERGE_WARNING));
        return {};
    }
    if (sheet_.merges.size() >= MAX_MERGES) return IoError::too_large("XLSB exceeds 100000 merges");
    // Stored as two corners, row before column: rows 0 to 2 and columns 1 to 3 become {0, 1} and
    // {2, 3}.
    sheet_.merges.push_back({{m->first_row, m->first_col}, {m->last_row, m->last_col}});
    return {};
}

Result<void, IoError> SheetReader::row_header(Span payload) {
    if (!inside_) return invalid("row outside worksheet data");
    Bytes bytes(payload);
    auto row = bytes.u32();
    if (!row) return row.error();
    // Rows may leave gaps but not repeat or go back: after row 4, row 9 is accepted and row 4 is
    // refused.
    if (*row > MAX_ROW || (row_seen_ && *row <= row_)) return invalid("row is out of bounds or unordered");
    // These nine bytes aren't used, but they must be stepped over to reach the span count.
    if (auto r = bytes.take(9); !r) return r.error();
    auto spans = bytes.u32();
    if (!spans) return spans.error();
    if (*spans > MAX_SPANS) return invalid("too many row spans");
    // Each span takes 8 bytes, so at most 16 * 8 = 128 bytes are skipped. Cells are placed by
    // their own column numbers, not by these spans.
    if (auto r = bytes.take(std::size_t(*spans) * 8); !r) return r.error();
    if (auto r = bytes.done(); !r) return r;
    // The state changes only after the whole header has been accepted. Cell records carry no row
    // number, so row_ places each cell until the next header.
    row_ = *row;
    row_seen_ = true;
    cell_in_row_ = false;
    return {};
}

Result<void, IoError> SheetReader::cell(const Record& record) {
    if (!inside_) return invalid("cell outside worksheet data");
    if (!row_seen_) return invalid("cell before row header");
    Bytes bytes(record.payload);
    auto col = bytes.u32();
    if (!col) return col.error();
    // Within a row, columns must rise: after column 3, column 7 is accepted and column 3 is
    // refused.
    if (*col > MAX_COL || (cell_in_row_ && *col <= last_col_)) return invalid("column is out of bounds or unordered");
    // The 4 bytes between column and value are read past and not kept.
    if (auto style = bytes.take(4); !style) return style.error();
    auto v = value(record.type, bytes, shared_, budget_);
    if (!v) return v.error();
    if (record.type >= FORMULA_STRING && record.type <= FORMULA_ERROR) {
        if (auto r = skip_formula(bytes); !r) return r;
    }
    // Any byte left over means the value or formula was misread or malformed, so the cell is
    // refused before it is charged or stored.
    if (auto r = bytes.done(); !r) return r;
    // Empty values take no cell from the budget and aren't stored, but they still advance
    // last_col_ below.
    if (!v->is_empty()) {
        if (auto r = budget_.cell(); !r) return r;
        // A shared string was read under the cell limit once, with its table: no count for each cell.
        if (record.type != SHARED && orlith_core::cell_text::cut(*v)) ++budget_.texts_cut;
        // The row and column checks above mean the builder receives cells in rising row order, and
        // in rising column order within a row.
        cells_.append(row_, *col, {std::move(*v), {}, 0});
    }
    last_col_ = *col;
    cell_in_row_ = true;
    return {};
}

}  // namespace

// Returns a sheet only if the whole part is well formed; an error part way through discards what
// was read so far.
Result<Sheet, IoError> worksheet(Span part, std::string name, std::span<const SharedStr> shared, Budget& budget,
                                 ReadReport& report) {
    Records records(part);
    auto first = records.next(report);
    if (!first) return first.error();
    if (!*first || (*first)->type != SHEET_BEGIN || !(*first)->payload.empty()) {
        return invalid("missing part begin record");
    }
    Sheet sheet = Sheet::make(std::move(name));
    SheetReader reader(sheet, shared, budget, report);
    for (;;) {
        auto next = records.next(report);
        if (!next) return next.error();
        // Running out of records is an error, because a part that just stops may have lost cells.
        if (!*next) return invalid("missing worksheet end record");
        const Record& record = **next;
        if (record.type == SHEET_END) {
            if (!reader.complete()) return invalid("incomplete worksheet data");
            if (auto r = records.end(record.payload.size(), report); !r) return r.error();
            sheet.cells = reader.finish();
            return sheet;
        }
        // Records between begin and end go to the reader, which may add merges to the sheet
        // straight away while cells wait in its builder.
        if (auto r = reader.record(record); !r) return r.error();
    }
}

}  // namespace orlith_xlsx::xlsb
