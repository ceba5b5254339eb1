// The row reader: one `row` element's record and its cells, into the sheet's row map
// and the cell store builder.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "../read/text_runs.h"
#include "orlith_core/a1_cell.h"
#include "orlith_core/addr.h"
#include "orlith_core/cell_error.h"
#include "orlith_core/cell_text.h"
#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"
#include "orlith_core/value.h"
#include "orlith_formula/parser.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/sheet_read/iso_datetime.h"
#include "orlith_xlsx/xml/el_write.h"
#include "orlith_xlsx/xml/xstring.h"
#include "pass.h"

namespace orlith_xlsx::sheet_read {

namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::style::StyleId;

constexpr std::uint32_t GRID_ROWS = orlith_core::addr::MAX_ROW + 1;
constexpr std::uint32_t GRID_COLS = orlith_core::addr::MAX_COL + 1;

constexpr std::string_view BAD_NUMBER = "some numeric cells could not be read";
constexpr std::string_view MISSING_STRING = "some cells refer to missing shared strings";
constexpr std::string_view BAD_DATE = "some date cells could not be read";
constexpr std::string_view PICTURE_FORMULA =
    "formula-generated cell pictures were imported as static pictures; their formulas were not retained";
constexpr std::string_view BAD_METADATA =
    "some cells have unsupported or missing value metadata; kept their scalar fallback (cell pictures may be missing)";
constexpr std::string_view DATA_TABLE = "what-if data tables are not supported; kept their values";
constexpr std::string_view NO_MASTER = "a shared formula refers to a missing master cell; kept the cached value";

StyleId xf_style(const read::Ctx& ctx, std::optional<std::uint32_t> index) noexcept {
    return index && *index < ctx.xf_styles.size() ? ctx.xf_styles[*index] : StyleId{0};
}

double no_negative_zero(double x) noexcept { return x == 0 ? 0.0 : x; }

// Trimmed of white space; most cell texts begin and end with a printable ASCII byte,
// which no white space is, and pass without decoding.
std::string_view trimmed(std::string_view text) noexcept {
    auto printable = [](char c) { return c > ' ' && c < '\x7f'; };
    if (!text.empty() && printable(text.front()) && printable(text.back())) return text;
    return orlith_core::utf8::trim(text);
}

void read_row_record(Pass& pass, const xml::El& row, std::uint32_t index) {
    orlith_model::features::LineInfo info;
    // A height is kept as written, fitted or not: the sheet's default is not known
    // before the part ends, and other programs size the row by it.
    if (const auto ht = row.attr_f64("ht")) {
        info.custom = row.attr_bool("customHeight").value_or(false);
        info.size = height_px(*ht);
        info.file_size = *ht;
    }
    info.hidden = row.attr_bool("hidden").value_or(false);
    info.outline = static_cast<std::uint8_t>(std::min<std::uint32_t>(row.attr_u32("outlineLevel").value_or(0), 7));
    info.collapsed = row.attr_bool("collapsed").value_or(false);
    if (row.attr_bool("customFormat").value_or(false)) {
        if (const auto s = row.attr_u32("s")) info.style = xf_style(pass.ctx, s);
    }
    if (info.custom || info.hidden || info.outline != 0 || info.style || info.size || info.collapsed)
        pass.sheet.rows.make_mut().insert_or_assign(index, info);
}

// The attributes and children of one `c` element, found in one walk of each.
struct CellParts {
    std::optional<std::string_view> r, s, t, vm, cm;
    const xml::El* v = nullptr;
    const xml::El* f = nullptr;
    const xml::El* is = nullptr;

    explicit CellParts(const xml::El& c) noexcept {
        for (const xml::Attr& a : c.attrs) {
            const std::string_view n = a.name;
            auto first = [&](std::optional<std::string_view>& slot) {
                if (!slot) slot = a.value;
            };
            if (n == "r") first(r);
            else if (n == "s") first(s);
            else if (n == "t") first(t);
            else if (n == "vm") first(vm);
            else if (n == "cm") first(cm);
        }
        for (const xml::El& k : c.children) {
            const std::string_view n = k.name;
            if (n == "v" && !v) v = &k;
            else if (n == "f" && !f) f = &k;
            else if (n == "is" && !is) is = &k;
        }
    }
};

// An unsigned decimal integer with one optional "+": no sign alone, no minus, at most 64 bits.
std::optional<std::uint64_t> read_index(std::string_view text) noexcept {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A text of this cell's own, cut to the cell limit.
Value own_text(Pass& pass, std::string text) {
    if (orlith_core::cell_text::cut(text)) ++pass.ctx.texts_cut;
    return Value::from(std::move(text));
}

// Texts come cut to the cell limit; a shared string was cut once, when its part was read.
Value read_value(Pass& pass, const CellParts& parts) {
    const std::string_view type = parts.t.value_or("n");
    if (type == "inlineStr") {
        if (parts.is) {
            Value value = own_text(pass, xml::rich_text(*parts.is));
            read::keep_runs(pass.ctx, value.as_text(), *parts.is);
            return value;
        }
        if (parts.v) return own_text(pass, xml::decode_xstring(parts.v->text));
        return Value();
    }
    if (!parts.v) return Value();
    if (type == "str") return own_text(pass, xml::decode_xstring(parts.v->text));
    const std::string_view text = trimmed(parts.v->text);
    if (type == "s") {
        const auto index = read_index(text);
        if (!index) return Value();
        if (*index < pass.ctx.shared_strings.size()) {
            const std::vector<bool>& cut = pass.ctx.shared_strings_cut;
            if (*index < cut.size() && cut[*index]) ++pass.ctx.texts_cut;
            return Value::from(pass.ctx.shared_strings[*index]);
        }
        pass.rows.warn(MISSING_STRING);
        return Value();
    }
    if (type == "b") return Value::boolean(text == "1" || text == "true" || text == "TRUE");
    if (type == "e") return Value::error(CellError::parse(text).value_or(CellError(CellError::Value)));
    if (type == "d") {
        if (text.empty()) return Value();
        if (const auto serial = parse_iso_datetime(text, pass.ctx.date_system())) {
            return Value::number(no_negative_zero(*serial));
        }
        pass.rows.warn(BAD_DATE);
        return Value();
    }
    if (text.empty()) return Value();
    auto number = orlith_core::num::read_decimal(text);
    // Writers that print 15 or 16 digits write the largest double as a text that overflows.
    if (number && std::isinf(*number) && orlith_core::num::is_short_largest_double(text)) {
        number = std::copysign(std::numeric_limits<double>::max(), *number);
    }
    if (!number || !std::isfinite(*number)) {
        pass.rows.warn(BAD_NUMBER);
        return Value();
    }
    return Value::number(no_negative_zero(*number));
}

// A formula of file-form text: one parse and one print.
Formula program_formula(std::optional<orlith_formula::ast::Expr> tree, std::string_view text) {
    if (tree) return Formula::from_expr(std::move(*tree));
    return Formula::make(fmla::from_file(text));
}

// More characters than a formula of the file format may hold.
bool too_long(std::string_view formula_text) noexcept {
    return formula_text.size() > read::MAX_FORMULA_CHARS &&
           orlith_core::utf8::count_chars(formula_text) > read::MAX_FORMULA_CHARS;
}

std::string_view formula_kind(const xml::El& f) { return f.attr("t").value_or("normal"); }

// Formulas of these kinds are made once for each text and held by every cell of that text.
bool shared_by_text(std::string_view kind) noexcept {
    return kind != "dataTable" && kind != "shared" && kind != "array";
}

// Whether the formula read for this cell is held already: an equal one read before, or
// a shared group's whose master was charged for it.
bool formula_held_already(const Pass& pass, const xml::El& f, std::string_view text) {
    const std::string_view kind = formula_kind(f);
    return (shared_by_text(kind) && pass.rows.formulas.holds(text)) || (kind == "shared" && text.empty());
}

// What a formula made for its cell holds alone: its text, and its tree when it keeps one.
std::uint64_t formula_held(const FormulaRef& made) {
    using orlith_core::CellBudget;
    const Formula* stored = made ? made.stored() : nullptr;
    if (!stored) return 0;
    const std::size_t text = stored->text.size();
    return stored->cached_expr ? CellBudget::formula_cost(text) : CellBudget::text_formula_cost(text);
}

// Whether the cell's metadata marks its formula as a dynamic array; a `cm` naming
// other metadata leaves it a legacy formula.
bool marked_dynamic(const read::Ctx& ctx, const CellParts& parts) {
    const auto index = parts.cm ? xml::read_u32(*parts.cm) : std::nullopt;
    return index && *index >= 1 && *index <= ctx.dynamic_blocks.size() && ctx.dynamic_blocks[*index - 1];
}

// A data table's element, kept for the save when its range begins at its cell; the
// frame it is checked against is taken once the sheet's cells are all read.
void keep_data_table(Pass& pass, const xml::El& f, std::uint32_t row, std::uint32_t col) {
    const auto range = orlith_core::addr::RangeRef::parse(f.attr("ref").value_or(""));
    if (!range || range->start != orlith_core::addr::CellRef{row, col}) return;
    pass.rows.data_tables.push_back({*range, xml::element_text(f, ""), {}});
}

FormulaRef read_formula(Pass& pass, const xml::El& f, std::string_view text, const CellParts& parts,
                        std::uint32_t row, std::uint32_t col) {
    const std::string_view kind = formula_kind(f);
    const bool dynamic = marked_dynamic(pass.ctx, parts);
    if (dynamic && !pass.ctx.dynamic_cells.empty()) pass.ctx.dynamic_cells.back().push_back({row, col});
    if (kind == "dataTable") {
        pass.rows.warn(DATA_TABLE);
        keep_data_table(pass, f, row, col);
        return {};
    }
    if (kind == "shared") {
        const auto si = f.attr_u32("si");
        if (!si) return {};
        // The members of a group whose master's formula is too long keep their saved values too.
        if (pass.rows.too_long_shared.contains(*si) && text.empty()) {
            ++pass.ctx.formulas_too_long;
            return {};
        }
        if (!text.empty()) {
            auto tree = fmla::from_file_tree(text);
            FormulaRef made(tree ? Formula::group(std::move(*tree)) : program_formula(std::nullopt, text));
            pass.rows.shared.insert_or_assign(*si, Shared{made, row, col});
            return made;
        }
        const auto master = pass.rows.shared.find(*si);
        if (master == pass.rows.shared.end()) {
            pass.rows.warn(NO_MASTER);
            return {};
        }
        const Shared& m = master->second;
        // Rows and columns are below 2^31, so their differences fit.
        const orlith_formula::ast::RefShift shift{static_cast<std::int32_t>(std::int64_t(row) - std::int64_t(m.row)),
                                                  static_cast<std::int32_t>(std::int64_t(col) - std::int64_t(m.col))};
        return FormulaRef::moved(m.formula, shift);
    }
    if (text.empty()) return {};
    if (shared_by_text(kind)) {
        return pass.rows.formulas.get(text, row, col,
                                      [&] { return FormulaRef(program_formula(fmla::from_file_tree(text), text)); });
    }
    Formula formula = program_formula(fmla::from_file_tree(text), text);
    const orlith_core::addr::CellRef self{row, col};
    orlith_core::addr::RangeRef range{self, self};
    if (const auto ref = f.attr("ref")) {
        if (const auto parsed = orlith_core::addr::RangeRef::parse(*ref)) range = *parsed;
    }
    if (range.start != range.end) pass.rows.arrays.add(range);
    // A dynamic array spills when calculated.
    if (!dynamic) formula.array = range;
    return FormulaRef(std::move(formula));
}

// The picture named by value metadata, or none when the cell is read as an ordinary one.
std::optional<orlith_core::Shared<orlith_model::cell::CellPicture>> picture_of(Pass& pass, std::string_view vm) {
    if (vm == "0") return std::nullopt;
    const auto index = read_index(vm);
    if (index && *index >= 1 && *index - 1 < pass.ctx.cell_pictures.size()) {
        if (const auto& picture = pass.ctx.cell_pictures[*index - 1]) return *picture;
    }
    pass.rows.warn(BAD_METADATA);
    return std::nullopt;
}

// The cell's place: its own reference, else the one after the cell before it. None, and
// the cell counted as dropped, for a reference that does not read or lies past the grid.
std::optional<orlith_core::addr::CellRef> cell_place(Pass& pass, const CellParts& parts, std::uint32_t row,
                                                     std::uint32_t col) {
    if (parts.r) {
        const auto pos = orlith_core::addr::parse_a1_cell(trimmed(*parts.r));
        if (!pos) {
            ++pass.rows.dropped;
            return std::nullopt;
        }
        row = pos->row;
        col = pos->col;
    }
    if (row >= GRID_ROWS || col >= GRID_COLS) {
        ++pass.rows.dropped;
        return std::nullopt;
    }
    return orlith_core::addr::CellRef{row, col};
}

// The cell's formula element and its text; one too long to read is counted and only its
// text kept, and a shared group's master of that kind leaves its members their values too.
struct CellFormula {
    const xml::El* f = nullptr;
    std::string_view text;
    bool too_long = false;

    bool readable() const noexcept { return f != nullptr && !too_long; }
};

CellFormula cell_formula(Pass& pass, const CellParts& parts) {
    CellFormula formula{parts.f, parts.f ? orlith_core::utf8::trim(parts.f->text) : std::string_view(), false};
    formula.too_long = too_long(formula.text);
    if (formula.too_long) {
        ++pass.ctx.formulas_too_long;
        if (const auto si = parts.f->attr_u32("si"); si && parts.f->attr("t") == "shared")
            pass.rows.too_long_shared.insert(*si);
    }
    return formula;
}

// A formula made for its cell and what it adds to the budget: nothing for one held already.
struct MadeFormula {
    FormulaRef formula;
    std::uint64_t charge = 0;
};

MadeFormula make_formula(Pass& pass, const CellFormula& formula, const CellParts& parts,
                         orlith_core::addr::CellRef at) {
    if (!formula.readable()) return {};
    // Asked before it is made, so that the charge is what the formula keeps.
    const bool held_already = formula_held_already(pass, *formula.f, formula.text);
    FormulaRef made = read_formula(pass, *formula.f, formula.text, parts, at.row, at.col);
    const std::uint64_t charge = held_already ? 0 : formula_held(made);
    return {std::move(made), charge};
}

// Whether the budget takes the cell; a shared string's text is held once, whatever the
// cells that show it.
bool charge_cell(Pass& pass, const CellParts& parts, const Value& value, const CellFormula& formula,
                 const MadeFormula& made) {
    const std::uint64_t own_text = value.is_text() && parts.t != "s" ? value.as_text().view().size() : 0;
    return pass.ctx.cell_budget.take(formula.readable(), own_text, made.charge);
}

// What placing the picture and then the cell's style leaves in the store.
void place_picture(Pass& pass, const CellParts& parts, orlith_core::addr::CellRef at, StyleId style,
                   orlith_core::Shared<orlith_model::cell::CellPicture> picture) {
    if (parts.f) pass.rows.warn(PICTURE_FORMULA);
    pass.rows.cells.append(at.row, at.col, Cell{Value::error(CellError(CellError::Value)), {}, style});
    pass.sheet.cell_pictures.make_mut().insert_or_assign(at, std::move(picture));
}

// Whether a formula read as its program text may still be written otherwise: calls
// may take prefixes, spans of sheets other quotes, spills and trims other forms.
bool may_differ_in_file(std::string_view text) noexcept { return text.find_first_of("(!#.") != std::string_view::npos; }

// A formula's text as written, where this program would write it otherwise (quoted,
// spaced or spelled another way), so that a save keeps it.
void keep_file_text(Pass& pass, const CellFormula& formula, orlith_core::addr::CellRef at, const FormulaRef& made) {
    const Formula* stored = made ? made.stored() : nullptr;
    if (stored == nullptr || formula.text.empty()) return;
    if (formula.text == stored->text && !may_differ_in_file(formula.text)) return;
    if (fmla::to_file(*stored) == formula.text) return;
    pass.rows.formula_texts.insert_or_assign(
        std::pair{at.row, at.col}, orlith_model::preserved::KeptFormulaText{stored->text, std::string(formula.text)});
}

void place_cell(Pass& pass, const CellFormula& formula, orlith_core::addr::CellRef at, Value value, FormulaRef made,
                StyleId style) {
    keep_file_text(pass, formula, at, made);
    // The array formula produces these values; the cached ones are stale copies.
    if (!made && !formula.too_long && pass.rows.arrays.covers(at.row, at.col)) value = Value();
    pass.rows.cells.append(at.row, at.col, Cell{std::move(value), std::move(made), style});
}

void read_cell(Pass& pass, const xml::El& c, std::uint32_t row_index, std::uint32_t& running_col) {
    const CellParts parts(c);
    const auto at = cell_place(pass, parts, row_index, running_col);
    if (!at) return;
    const CellFormula formula = cell_formula(pass, parts);
    Value value = read_value(pass, parts);
    auto picture = parts.vm ? picture_of(pass, *parts.vm) : std::nullopt;
    MadeFormula made = picture ? MadeFormula{} : make_formula(pass, formula, parts, *at);
    if (!charge_cell(pass, parts, value, formula, made)) {
        pass.rows.over_budget = true;
        return;
    }
    const StyleId style = xf_style(pass.ctx, parts.s ? xml::read_u32(*parts.s) : std::nullopt);
    if (picture) {
        place_picture(pass, parts, *at, style, std::move(*picture));
    } else {
        place_cell(pass, formula, *at, std::move(value), std::move(made.formula), style);
    }
    running_col = at->col + 1;
}

}  // namespace

void RowPass::warn(std::string_view text) {
    if (std::find(warnings.begin(), warnings.end(), text) == warnings.end()) warnings.push_back(text);
}

void read_row(Pass& pass, const xml::El& row) {
    ++pass.rows.rows_read;
    std::uint32_t index = 0;
    if (const auto r = row.attr_u32("r")) {
        if (*r == 0 || *r > GRID_ROWS) {
            ++pass.rows.dropped;
            return;
        }
        index = *r - 1;
    } else {
        if (pass.rows.next_row >= GRID_ROWS) {
            ++pass.rows.dropped;
            return;
        }
        index = pass.rows.next_row;
    }
    pass.rows.next_row = index + 1;
    read_row_record(pass, row, index);
    std::uint32_t running_col = 0;
    for (const xml::El& c : row.kids("c")) {
        read_cell(pass, c, index, running_col);
        if (pass.rows.over_budget) return;
    }
}

}  // namespace orlith_xlsx::sheet_read
