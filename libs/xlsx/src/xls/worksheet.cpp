/*
 * Reads one worksheet substream of an .xls workbook into a sheet and its calculation settings.
 * worksheet checks the opening BOF, then passes top-level records to record, which decodes them
 * with a Cursor and writes into one SheetState. Order matters: a formula with a text result leaves
 * its cell held until a STRING record fills it, and ARRAY and SHRFMLA bodies belong to the last
 * formula seen. Failures travel as Stop and become a returned error at the end of worksheet; after
 * the last record, finish resolves the references to those bodies.
 */
#include "orlith_xlsx/xls/worksheet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "orlith_core/cell_text.h"
#include "orlith_xlsx/xls/formula/codes.h"
#include "orlith_xlsx/xls/invalid.h"
#include "sheet_state.h"
#include "stop.h"

namespace orlith_xlsx::xls {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::features::LineInfo;
using orlith_model::workbook::CalcMode;
using records::BOF;
using records::Cursor;
using records::EOF_;

constexpr std::uint16_t STRING = 0x0207;
constexpr std::uint16_t ARRAY = 0x0221;
constexpr std::uint16_t TABLE = 0x0236;
constexpr std::uint16_t SHRFMLA = 0x04BC;
constexpr std::uint16_t LAST_GRID_COL = 255;
constexpr std::size_t MAX_MERGES = 100'000;
constexpr double MAX_ROW_POINTS = 409.5;

// Infinities and NaN are no cell values; negative zero shows as zero.
Value number(double x) {
    if (!std::isfinite(x)) return Value::error(CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

// Bit 1 picks a signed 30-bit integer over the top 30 bits of a double, and bit 0 divides by 100.
// For v = 0x1EF both are set: 0x1EF >> 2 is 123, so the result is 1.23.
Value rk(std::uint32_t v) {
    double x = 0;
    if (v & 2) {
        x = static_cast<double>(static_cast<std::int32_t>(v) >> 2);
    } else {
        // The upper 30 bits become the high half of the double and the rest is zero: 0x3FF00000
        // gives 1.0.
        x = std::bit_cast<double>(std::uint64_t{v & 0xFFFFFFFCu} << 32);
    }
    if (v & 1) x /= 100;
    return number(x);
}

// 15 points make 20 pixels; heights above the cap of 409.5 points stop at 546.
double row_pixels(double points) { return std::min(points, MAX_ROW_POINTS) * 4 / 3; }

// An id that is not listed is dropped without a warning.
void warn_unsupported(std::uint16_t id, ReadReport& report) {
    switch (id) {
        case 0x001C: report.warn("Cell comments in .xls files are not imported yet."); break;
        case 0x00B0: report.warn("PivotTables in .xls files are not imported yet; their values were kept."); break;
        case 0x00EC: report.warn("Pictures, charts and shapes in .xls files are not imported yet."); break;
        case 0x01B0:
        case 0x0879: report.warn("Conditional formatting in .xls files is not imported yet."); break;
        case 0x01B2: report.warn("Data validation in .xls files is not imported yet."); break;
        case 0x01B8: report.warn("Hyperlinks in .xls files are not imported yet."); break;
        case TABLE: report.warn("What-if data tables are not supported; their values were kept."); break;
        default: break;
    }
}

// The saved result becomes the cell's value whether or not the formula can be decoded, so a
// formula that is given up still leaves its last value.
void formula_record(Cursor& c, SheetState& s) {
    const std::uint16_t row = must(c.u16());
    const std::uint16_t col = must(c.u16());
    const std::uint16_t xf = must(c.u16());
    std::array<std::uint8_t, 8> result{};
    for (std::uint8_t& b : result) b = must(c.u8());
    must(c.u16());
    must(c.skip(4));
    const Parsed block = must(parsed(c));

    Value saved;
    bool text_follows = false;
    // Two final bytes of 0xFF mark a result that is not a number, with its kind in byte 0. Read as
    // a double, they would be a NaN.
    if (result[6] != 0xFF || result[7] != 0xFF) {
        std::uint64_t bits = 0;
        // The lowest byte comes first in the record, so the loop starts at byte 7 to put it on
        // top.
        for (int i = 7; i >= 0; --i) bits = bits << 8 | result[static_cast<std::size_t>(i)];
        saved = number(std::bit_cast<double>(bits));
    } else {
        switch (result[0]) {
            case 0: text_follows = true; break;
            case 1: saved = Value::boolean(result[2] != 0); break;
            case 2: saved = Value::error(formula::cell_error(result[2])); break;
            case 3: saved = Value::from(""); break;
            default: break;
        }
    }
    if (col > LAST_GRID_COL) {
        ++s.outside;
        return;
    }
    must(s.budget.cell(true));
    Cell cell{std::move(saved), {}, s.style_of(xf)};
    s.last_formula = CellRef{row, col};
    // Such a body holds no formula of its own, only the row and column of the anchor cell, low
    // byte first. The bytes 01 05 00 02 00 name row 5, column 2. The body may come in a later
    // record, so finish looks it up.
    if (block.formula.size() == 5 && block.formula[0] == 0x01) {
        s.references.push_back({row, col, static_cast<std::uint16_t>(block.formula[1] | block.formula[2] << 8),
                                static_cast<std::uint16_t>(block.formula[3] | block.formula[4] << 8)});
    } else if (formula::error_stands_in(block.formula, cell.value)) {
        s.note("only an error that differs from their saved result");
    } else {
        cell.formula = s.formula_at(row, col, block, formula::Context::Cell, std::nullopt);
    }
    if (text_follows) {
        // The cell stays out of the builder until its text arrives or settle gives up on it.
        s.held = SheetState::Held{row, col, std::move(cell)};
    } else {
        s.cells.append(row, col, std::move(cell));
    }
}

void string_record(Cursor& c, SheetState& s) {
    // Without a held cell there is nothing to fill, so the text is not even read.
    if (!s.held) return;
    std::string text = must(c.string());
    // The full length is charged, before the text is cut to the cell limit.
    must(s.budget.text(text.size()));
    s.held->cell.value = Value::from(text);
    if (orlith_core::cell_text::cut(s.held->cell.value)) ++s.budget.texts_cut;
    s.settle();
}

void colinfo(Cursor& c, SheetState& s) {
    const std::uint16_t first = must(c.u16());
    const std::uint16_t last = must(c.u16());
    const std::uint16_t width = must(c.u16());
    const std::uint16_t xf = must(c.u16());
    const std::uint16_t options = must(c.u16());
    // A range that runs past the grid is clipped to column 255; one that starts past it, or ends
    // before it starts, is dropped below.
    const std::uint16_t end = std::min(last, LAST_GRID_COL);
    if (first > end) return;
    // The file's width is in 1/256 of a character; 7 pixels a character, 18 = trunc(128 / 7).
    const double chars = width / 256.0;
    // A width of 2304 is 9 characters: trunc((2304 + 18) / 256 * 7) = trunc(63.49) = 63 pixels.
    const float pixels =
        chars == 0 ? 0.0f : static_cast<float>(std::trunc((256 * std::min(chars, 255.0) + 18) / 256 * 7));
    LineInfo info;
    // A width equal to the sheet's default is stored only when flag 0x0002 asks for it.
    if ((options & 0x0002) || pixels != s.sheet.default_col_width) info.size = pixels;
    info.hidden = (options & 0x0001) != 0;
    info.outline = static_cast<std::uint8_t>((options >> 8) & 7);
    info.collapsed = (options & 0x1000) != 0;
    if (const auto style = s.style_of(xf); style != 0) info.style = style;
    if (info != LineInfo{}) s.cols.assign(first, end, info);
}

void row_record(Cursor& c, SheetState& s) {
    const std::uint16_t row = must(c.u16());
    must(c.skip(4));
    const std::uint16_t height = must(c.u16());
    must(c.skip(4));
    const std::uint32_t options = must(c.u32());
    // The low 15 bits count twentieths of a point: 300 is 15 points.
    const double points = (height & 0x7FFF) / 20.0;
    const float pixels = points == 0 ? 0.0f : static_cast<float>(row_pixels(points));
    LineInfo info;
    info.custom = (options & 0x40) != 0;
    // Half a pixel of tolerance keeps rounding from giving a default row its own size. The default
    // is the one known so far, so a 0x0225 record counts only for the rows after it.
    if (info.custom || std::abs(pixels - s.sheet.default_row_height) > 0.5f) info.size = pixels;
    info.outline = static_cast<std::uint8_t>(options & 7);
    info.collapsed = (options & 0x10) != 0;
    info.hidden = (options & 0x20) != 0;
    // Bits 16 to 27 hold the row's format index, which applies only with this flag set.
    if (options & 0x80) {
        if (const auto style = s.style_of(static_cast<std::uint16_t>((options >> 16) & 0x0FFF)); style != 0)
            info.style = style;
    }
    if (info != LineInfo{}) s.sheet.rows.make_mut()[row] = info;
}

void merge_cells(Cursor& c, SheetState& s) {
    // The declared count is held to the 8-byte entries that are really present.
    const std::uint64_t count = std::min<std::uint64_t>(must(c.u16()), c.remaining() / 8);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint16_t r1 = must(c.u16());
        const std::uint16_t r2 = must(c.u16());
        const std::uint16_t c1 = must(c.u16());
        const std::uint16_t c2 = must(c.u16());
        // A reversed range or one past the grid is skipped whole, not clipped.
        if (r2 < r1 || c2 < c1 || c2 > LAST_GRID_COL) continue;
        if (s.sheet.merges.size() >= MAX_MERGES) throw Stop{IoError::too_large("XLS: too many merged ranges")};
        if (r1 == r2 && c1 == c2) continue;
        s.sheet.merges.push_back(RangeRef{{r1, c1}, {r2, c2}});
    }
}

// MULRK and MULBLANK: row, first column, entries, and the last column in the final 2 bytes.
template <typename Entry>
void multiple(Cursor& c, std::uint64_t entry_size, Entry entry) {
    const std::uint16_t row = must(c.u16());
    const std::uint16_t first = must(c.u16());
    if (c.remaining() < 2) return;
    // The count comes from the record's length: 14 bytes left with 6-byte entries give (14 - 2) /
    // 6 = 2. The callback must read exactly entry_size bytes, or later entries would be read from
    // the wrong place.
    const std::uint64_t count = (c.remaining() - 2) / entry_size;
    for (std::uint64_t i = 0; i < count; ++i) {
        // A capped column is still far past the grid, so put counts it as outside.
        entry(row, static_cast<std::uint32_t>(std::min<std::uint64_t>(first + i, 65'535)));
    }
}

// Each record gets its own Cursor, so bytes that a case leaves unread do not disturb the next
// record.
void record(const records::Record& r, SheetState& s, ReadReport& report) {
    Cursor c(r.pieces());
    switch (r.id) {
        case 0x0006: formula_record(c, s); break;
        case 0x000C: {
            const std::uint16_t n = must(c.u16());
            // The iteration limit is kept between 1 and 32,767.
            s.calc.max_iterations = n == 0 ? 1 : std::min<std::uint32_t>(n, 32'767);
            break;
        }
        case 0x000D: {
            const std::uint16_t m = must(c.u16());
            s.calc.mode = m == 0xFFFF ? CalcMode::AutomaticExceptTables
                          : m == 0    ? CalcMode::Manual
                                      : CalcMode::Automatic;
            break;
        }
        case 0x0010: {
            const double d = must(c.f64());
            // An infinite or NaN value leaves the setting as it was.
            if (std::isfinite(d)) s.calc.max_change = std::abs(d);
            break;
        }
        case 0x0011: s.calc.iterative = must(c.u16()) == 1; break;
        case 0x007D: colinfo(c, s); break;
        case 0x00BD:
            multiple(c, 6, [&](std::uint32_t row, std::uint32_t col) {
                // xf is read into a local first, because C++ does not fix the order in which
                // arguments are evaluated and two reads in one call could change places.
                const std::uint16_t xf = must(c.u16());
                s.put(row, col, xf, rk(must(c.u32())));
            });
            break;
        case 0x00BE:
            multiple(c, 2, [&](std::uint32_t row, std::uint32_t col) { s.put(row, col, must(c.u16()), Value()); });
            break;
        case 0x00E5: merge_cells(c, s); break;
        case 0x00FD: {
            const std::uint16_t row = must(c.u16());
            const std::uint16_t col = must(c.u16());
            const std::uint16_t xf = must(c.u16());
            const std::uint32_t index = must(c.u32());
            // The cell is not put at all, so its format is dropped along with its text.
            if (index >= s.globals.shared_strings.size()) {
                report.warn("Some cells refer to missing shared strings and were left empty.");
                break;
            }
            const std::vector<bool>& cut = s.globals.shared_strings_cut;
            // Passing a flag, even false, keeps put from cutting the text itself. An index past
            // the end of the flags counts as not cut.
            s.put(row, col, xf, Value::from(s.globals.shared_strings[index]), index < cut.size() && cut[index]);
            break;
        }
        case 0x0201: {
            const std::uint16_t row = must(c.u16());
            const std::uint16_t col = must(c.u16());
            s.put(row, col, must(c.u16()), Value());
            break;
        }
        case 0x0203: {
            const std::uint16_t row = must(c.u16());
            const std::uint16_t col = must(c.u16());
            const std::uint16_t xf = must(c.u16());
            s.put(row, col, xf, number(must(c.f64())));
            break;
        }
        case 0x0204: {
            const std::uint16_t row = must(c.u16());
            const std::uint16_t col = must(c.u16());
            const std::uint16_t xf = must(c.u16());
            std::string text = must(c.string());
            // This text is stored in the cell record itself, so its bytes are charged here.
            must(s.budget.text(text.size()));
            s.put(row, col, xf, Value::from(text));
            break;
        }
        case 0x0205: {
            const std::uint16_t row = must(c.u16());
            const std::uint16_t col = must(c.u16());
            const std::uint16_t xf = must(c.u16());
            const std::uint8_t value = must(c.u8());
            // The second byte tells how to read the first: as an error code when nonzero, else as
            // a boolean.
            const bool error = must(c.u8()) != 0;
            s.put(row, col, xf, error ? Value::error(formula::cell_error(value)) : Value::boolean(value != 0));
            break;
        }
        case STRING: string_record(c, s); break;
        case 0x0208: row_record(c, s); break;
        case ARRAY: {
            const std::uint16_t r1 = must(c.u16());
            const std::uint16_t r2 = must(c.u16());
            const std::uint8_t c1 = must(c.u8());
            const std::uint8_t c2 = must(c.u8());
            must(c.skip(6));
            Parsed block = must(parsed(c));
            // With no formula before it, the body has no cell to belong to and is dropped.
            if (!s.last_formula) break;
            // The end is never before the start: rows 5 to 3 become rows 5 to 5.
            const RangeRef range{{r1, c1}, {std::max(r1, r2), std::max(c1, c2)}};
            // The key is the cell of the last formula, which finish finds through the anchor named
            // in a reference. A later body for the same cell replaces this one.
            s.arrays.insert_or_assign(SheetState::key(s.last_formula->row, s.last_formula->col),
                                      std::pair{range, std::move(block)});
            break;
        }
        case 0x0225: {
            const std::uint16_t options = must(c.u16());
            const std::uint16_t twips = must(c.u16());
            // A zero height or flag 0x0002 leaves the default height unchanged.
            if ((options & 0x0002) == 0 && twips != 0)
                s.sheet.default_row_height = static_cast<float>(row_pixels(twips / 20.0));
            break;
        }
        case 0x027E: {
            const std::uint16_t row = must(c.u16());
            const std::uint16_t col = must(c.u16());
            const std::uint16_t xf = must(c.u16());
            s.put(row, col, xf, rk(must(c.u32())));
            break;
        }
        case SHRFMLA: {
            must(c.skip(8));
            Parsed block = must(parsed(c));
            if (s.last_formula)
                s.shared.insert_or_assign(SheetState::key(s.last_formula->row, s.last_formula->col), std::move(block));
            break;
        }
        default: warn_unsupported(r.id, report); break;
    }
}

}  // namespace

orlith_core::Result<std::optional<SheetRead>, IoError> worksheet(records::Bytes stream, const BoundSheet& bound,
                                                                 const Globals& globals,
                                                                 std::span<const orlith_model::style::StyleId> styles,
                                                                 Budget& budget, ReadReport& report) try {
    if (bound.position >= stream.size())
        return invalid("sheet '" + bound.name + "' points outside the Workbook stream");
    records::Records reader(stream, bound.position);
    const auto first = must(reader.next_record());
    if (!first) return invalid("missing sheet substream");
    if (first->id != BOF) return invalid("a substream does not start with a BOF record");
    must(budget.record());
    Cursor bof(first->pieces());
    const std::uint16_t version = must(bof.u16());
    const std::uint16_t type = must(bof.u16());
    // Another version or kind of substream is no failure: the caller gets an empty result instead
    // of a sheet.
    if (version != 0x0600 || type != 0x0010) return std::optional<SheetRead>();

    SheetState s(bound.name, globals, styles, budget);
    // Running out of records without a closing EOF also ends the loop, and the cells read so far
    // are kept.
    while (auto r = must(reader.next_record())) {
        must(budget.record());
        // Only these four may come between a formula and its text. Before other records the held
        // cell goes in with an empty value, which keeps cells reaching the builder in file order.
        if (r->id != STRING && r->id != ARRAY && r->id != TABLE && r->id != SHRFMLA) s.settle();
        if (r->id == BOF) {
            // The sheet's own BOF is already counted, so depth 2 or more means a nested substream,
            // whose records are passed over until its EOF.
            ++s.depth;
            continue;
        }
        if (r->id == EOF_) {
            if (--s.depth == 0) break;
            continue;
        }
        if (s.depth > 1) continue;
        record(*r, s, report);
    }
    s.finish(report);
    return std::optional<SheetRead>(SheetRead{std::move(s.sheet), s.calc});
} catch (const Stop& stop) {
    // Only Stop is turned into a returned error; other exceptions pass through.
    return stop.error;
}

}  // namespace orlith_xlsx::xls
