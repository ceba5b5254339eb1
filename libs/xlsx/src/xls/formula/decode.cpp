#include "orlith_xlsx/xls/formula/decode.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "error_code.h"
#include "orlith_formula/parser.h"
#include "orlith_xlsx/xls/formula/codes.h"
#include "orlith_xlsx/xls/formula/function.h"
#include "orlith_xlsx/le.h"
#include "orlith_xlsx/xls/records.h"

namespace orlith_xlsx::xls::formula {

namespace {

using orlith_core::fail;
using orlith_core::Failure;
using orlith_core::Result;
using orlith_core::SharedStr;
using orlith_core::value::CellError;
using orlith_formula::ast::BinOp;
using orlith_formula::ast::Expr;
using orlith_formula::ast::LineSpan;
using orlith_formula::ast::RefAnchor;
using orlith_formula::ast::RefKind;
using orlith_formula::ast::Reference;
using orlith_formula::ast::SheetSel;
using orlith_formula::ast::UnOp;
using orlith_formula::parser::binary_power;

// A node and the depth of its subtree.
struct Entry {
    Expr node;
    int depth = 1;
};

bool is_binary(const Expr& e, std::optional<BinOp> op = std::nullopt) {
    return e.is(Expr::Kind::Binary) && (!op || e.binary_op() == *op);
}

bool is_prefix(const Expr& e) {
    return e.is(Expr::Kind::Unary) && (e.unary_op() == UnOp::Neg || e.unary_op() == UnOp::Plus);
}

void wrap_if(Entry& e, bool needed) {
    if (!needed) return;
    e.node = Expr::paren(std::move(e.node));
    ++e.depth;
}

// Parentheses a printed operand needs to read back as the same tree.
void left_operand(Entry& e, BinOp op) {
    const int power = binary_power(op);
    bool needed = false;
    if (is_binary(e.node)) {
        const BinOp inner = e.node.binary_op();
        needed = binary_power(inner) < power || (inner == BinOp::Union && op != BinOp::Union);
    } else if (is_prefix(e.node)) {
        needed = power > orlith_formula::parser::SIGN_OPERAND_POWER;
    }
    wrap_if(e, needed);
}

void right_operand(Entry& e, BinOp op) {
    bool needed = false;
    if (is_binary(e.node)) {
        const BinOp inner = e.node.binary_op();
        needed = binary_power(inner) <= binary_power(op) || inner == BinOp::Union;
    }
    wrap_if(e, needed);
}

// Reads tokens or extra data; every read past the end is a truncated formula.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) noexcept : bytes_(bytes) {}

    std::optional<std::uint8_t> u8() noexcept { return fixed<std::uint8_t>(); }
    std::optional<std::uint16_t> u16() noexcept { return fixed<std::uint16_t>(); }
    std::optional<std::uint32_t> u32() noexcept { return fixed<std::uint32_t>(); }
    std::optional<double> f64() noexcept { return fixed<double>(); }
    std::optional<std::string> short_string() { return text(&records::Cursor::short_string); }
    std::optional<std::string> string() { return text(&records::Cursor::string); }
    bool skip(std::uint64_t n) noexcept {
        if (n > bytes_.size() - at_) return false;
        at_ += n;
        return true;
    }
    bool done() const noexcept { return at_ == bytes_.size(); }

private:
    template <typename T>
    std::optional<T> fixed() noexcept {
        const auto value = le::read<T>(bytes_, at_);
        if (value) at_ += sizeof(T);
        return value;
    }
    // The string forms of records, read from the rest of these bytes.
    template <typename Read>
    std::optional<std::string> text(Read read) {
        const records::Bytes rest[1] = {bytes_.subspan(at_)};
        records::Cursor cursor(rest);
        auto value = (cursor.*read)();
        if (!value) return std::nullopt;
        at_ = bytes_.size() - cursor.remaining();
        return std::move(*value);
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The table's names, shared by every call node.
const SharedStr& function_text(const Function& f) {
    static const std::vector<SharedStr> names = [] {
        std::vector<SharedStr> out(FUNCTION_INDEX_END);
        for (unsigned i = 0; i < FUNCTION_INDEX_END; ++i) {
            if (const auto g = function(static_cast<std::uint16_t>(i))) out[i] = SharedStr(g->name);
        }
        return out;
    }();
    return names[f.index];
}

constexpr std::uint16_t SUM_INDEX = 4;

Failure truncated() { return Failure{"truncated formula"}; }

class Decoder {
public:
    Decoder(std::span<const std::uint8_t> formula, std::span<const std::uint8_t> extra, std::uint32_t base_row,
            std::uint32_t base_col, Context context, const Links& links)
        : tokens_(formula), extra_(extra), base_row_(base_row), base_col_(base_col), context_(context),
          links_(links) {}

    Result<Expr> run();

private:
    Result<void> token(std::uint8_t t);
    Result<void> push(Expr node, int depth);
    // Puts an operation of the top entry in its place, one level deeper.
    Result<void> replace_top(Expr node);
    Result<void> binary(BinOp op);
    Result<void> unary(UnOp op);
    Result<void> call(SharedStr name, std::size_t count);
    Result<void> reference(bool area, bool relative, std::optional<SheetSel> sheet);
    Result<void> sheet_reference(bool area);
    Result<void> name();
    Result<void> extern_name();
    Result<void> func(bool variable);
    Result<void> array();
    Result<Expr> element();

    RefAnchor anchor(std::uint16_t row, std::uint16_t col_field, bool relative) const;

    Reader tokens_;
    Reader extra_;
    std::uint32_t base_row_;
    std::uint32_t base_col_;
    Context context_;
    const Links& links_;
    std::vector<Entry> stack_;
};

Result<void> Decoder::push(Expr node, int depth) {
    if (depth > MAX_DEPTH) return fail("formula nested too deeply");
    stack_.push_back({std::move(node), depth});
    return {};
}

Result<void> Decoder::replace_top(Expr node) {
    Entry& top = stack_.back();
    if (top.depth + 1 > MAX_DEPTH) return fail("formula nested too deeply");
    top.node = std::move(node);
    ++top.depth;
    return {};
}

Result<void> Decoder::binary(BinOp op) {
    if (stack_.size() < 2) return fail("malformed formula (operand missing)");
    Entry& l = stack_[stack_.size() - 2];
    Entry& r = stack_.back();
    left_operand(l, op);
    right_operand(r, op);
    const int depth = 1 + std::max(l.depth, r.depth);
    if (depth > MAX_DEPTH) return fail("formula nested too deeply");
    l.node = orlith_formula::parser::combine(op, std::move(l.node), std::move(r.node));
    l.depth = depth;
    stack_.pop_back();
    return {};
}

Result<void> Decoder::unary(UnOp op) {
    if (stack_.empty()) return fail("malformed formula (operand missing)");
    Entry& e = stack_.back();
    wrap_if(e, is_binary(e.node) || (op == UnOp::Percent && is_prefix(e.node)));
    return replace_top(Expr::unary(op, std::move(e.node)));
}

// Replaces the top `count` entries, which the caller has checked exist, with a call.
Result<void> Decoder::call(SharedStr name, std::size_t count) {
    const auto from = stack_.end() - static_cast<std::ptrdiff_t>(count);
    int depth = 0;
    std::vector<Expr> nodes;
    nodes.reserve(count);
    for (auto arg = from; arg != stack_.end(); ++arg) {
        wrap_if(*arg, is_binary(arg->node, BinOp::Union));
        depth = std::max(depth, arg->depth);
        nodes.push_back(std::move(arg->node));
    }
    stack_.erase(from, stack_.end());
    return push(Expr::call(std::move(name), std::move(nodes)), depth + 1);
}

RefAnchor Decoder::anchor(std::uint16_t row, std::uint16_t col_field, bool relative) const {
    const bool col_rel = (col_field & 0x4000) != 0;
    const bool row_rel = (col_field & 0x8000) != 0;
    std::uint32_t r = row;
    std::uint32_t c = col_field & 0xFF;
    // Shared and name formulas store offsets; a row offset of -1 is 65,535.
    if (relative && row_rel) r = static_cast<std::uint16_t>(r + base_row_);
    if (relative && col_rel) c = static_cast<std::uint8_t>(c + base_col_);
    return RefAnchor{r, c, !row_rel, !col_rel};
}

Result<void> Decoder::reference(bool area, bool relative, std::optional<SheetSel> sheet) {
    RefKind kind;
    if (!area) {
        const auto row = tokens_.u16();
        const auto col = tokens_.u16();
        if (!row || !col) return truncated();
        kind = RefKind::cell(anchor(*row, *col, relative));
    } else {
        const auto row1 = tokens_.u16();
        const auto row2 = tokens_.u16();
        const auto col1 = tokens_.u16();
        const auto col2 = tokens_.u16();
        if (!row1 || !row2 || !col1 || !col2) return truncated();
        const RefAnchor a = anchor(*row1, *col1, relative);
        const RefAnchor b = anchor(*row2, *col2, relative);
        if (a.row == 0 && b.row == 0xFFFF) {
            kind = RefKind::cols(LineSpan{a.col, b.col, a.col_abs, b.col_abs});
        } else if (a.col == 0 && b.col == 0xFF) {
            kind = RefKind::rows(LineSpan{a.row, b.row, a.row_abs, b.row_abs});
        } else {
            kind = RefKind::range(a, b);
        }
    }
    if (!sheet) return push(Expr::error(CellError::Ref), 1);
    return push(Expr::ref(Reference{std::move(*sheet), kind}), 1);
}

Result<void> Decoder::sheet_reference(bool area) {
    const auto index = tokens_.u16();
    if (!index) return truncated();
    auto sheet = links_.sheet_sel(*index);
    if (!sheet) return fail(sheet.error());
    return reference(area, false, std::move(*sheet));
}

Result<void> Decoder::name() {
    const auto number = tokens_.u32();
    if (!number) return truncated();
    if (*number == 0 || *number > links_.names.size() || links_.names[*number - 1].text.empty()) {
        return fail("reference to a missing defined name");
    }
    const auto& target = links_.names[*number - 1];
    if (context_ != Context::Name && target.failed) return fail("defined names Plenara Zarara skipped");
    return push(Expr::name(target.text), 1);
}

Result<void> Decoder::extern_name() {
    const auto index = tokens_.u16();
    const auto number = tokens_.u32();
    if (!index || !number) return truncated();
    if (*index >= links_.extern_sheets.size()) return fail("reference to a missing name link");
    const auto supbook = links_.extern_sheets[*index].supbook;
    if (supbook >= links_.supbooks.size()) return fail("reference to a missing workbook link");
    const auto& book = links_.supbooks[supbook];
    if (book.book == Links::Book::External) return fail("names in other workbooks (external links)");
    if (*number == 0) return fail("invalid name index");
    if (*number > book.names.size()) return fail("reference to a missing name");
    return push(Expr::name(book.names[*number - 1]), 1);
}

Result<void> Decoder::func(bool variable) {
    std::uint8_t count = 0;
    if (variable) {
        const auto c = tokens_.u8();
        if (!c) return truncated();
        count = *c;
    }
    const auto index = tokens_.u16();
    if (!index) return truncated();
    if (!variable) {
        const auto f = function(*index);
        if (!f) return fail("unknown function");
        if (f->count == VARIABLE) return fail("unknown function argument count");
        if (stack_.size() < f->count) return fail("malformed formula (argument missing)");
        return call(function_text(*f), f->count);
    }
    if (*index & 0x8000) return fail("macro sheet commands");
    if (stack_.size() < count) return fail("malformed formula (argument missing)");
    if (*index == 255) {
        if (count == 0) return fail("malformed function call");
        Expr& callee = stack_[stack_.size() - count].node;
        if (!callee.is(Expr::Kind::Name)) return fail("function call through an expression");
        SharedStr called(function_name(callee.as_name()));
        if (auto r = call(std::move(called), count - 1u); !r) return r;
        // The name under the call goes.
        stack_[stack_.size() - 2] = std::move(stack_.back());
        stack_.pop_back();
        return {};
    }
    const auto f = function(*index);
    if (!f) return fail("unknown function");
    return call(function_text(*f), count);
}

Result<Expr> Decoder::element() {
    const auto type = extra_.u8();
    if (!type) return truncated();
    switch (*type) {
        case 0x00:
            if (!extra_.skip(8)) return truncated();
            return Expr::missing();
        case 0x01: {
            const auto number = extra_.f64();
            if (!number) return truncated();
            if (!std::isfinite(*number)) return fail("invalid number constant");
            return Expr::number(*number);
        }
        case 0x02: {
            auto text = extra_.string();
            if (!text) return truncated();
            return Expr::text(SharedStr(*text));
        }
        case 0x04:
        case 0x10: {
            const auto value = extra_.u8();
            if (!value || !extra_.skip(7)) return truncated();
            if (*type == 0x04) return Expr::boolean(*value != 0);
            const auto error = error_code(*value);
            if (!error) return fail("unknown error constant");
            return Expr::error(*error);
        }
        default: return fail("unknown array constant value");
    }
}

Result<void> Decoder::array() {
    if (!tokens_.skip(7)) return truncated();
    const auto cols = extra_.u8();
    const auto rows = extra_.u16();
    if (!cols || !rows) return truncated();
    const std::uint32_t width = *cols + 1u;
    const std::uint64_t count = std::uint64_t{width} * (*rows + 1u);
    if (count > 65'536) return fail("array constant too large");
    std::vector<Expr> elements;
    elements.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        auto e = element();
        if (!e) return fail(e.error());
        elements.push_back(std::move(*e));
    }
    return push(Expr::array(std::move(elements), width), 1);
}

Result<void> Decoder::token(std::uint8_t t) {
    // Formats without dynamic arrays intersect an area read as a value with the formula's cell.
    const bool value_class = (t & 0x60) == 0x40;
    if (t & 0x60) t = static_cast<std::uint8_t>((t & 0x1F) | 0x20);
    const bool area = t == 0x25 || t == 0x2D || t == 0x3B;
    if (area && value_class && (context_ == Context::Cell || context_ == Context::Shared)) {
        if (auto r = token(t); !r) return r;
        return unary(UnOp::implied_single());
    }
    static constexpr BinOp BINARY[] = {BinOp::Add, BinOp::Sub, BinOp::Mul, BinOp::Div, BinOp::Pow,
                                       BinOp::Concat, BinOp::Lt, BinOp::Le, BinOp::Eq, BinOp::Ge,
                                       BinOp::Gt, BinOp::Ne, BinOp::Intersect, BinOp::Union, BinOp::Range};
    if (t >= 0x03 && t <= 0x11) return binary(BINARY[t - 0x03]);
    switch (t) {
        case 0x01: return fail("nested shared or array formula reference");
        case 0x02: return fail("what-if data tables");
        case 0x12: return unary(UnOp::Plus);
        case 0x13: return unary(UnOp::Neg);
        case 0x14: return unary(UnOp::Percent);
        case 0x15:
            if (stack_.empty()) return fail("malformed formula (operand missing)");
            return replace_top(Expr::paren(std::move(stack_.back().node)));
        case 0x16: return push(Expr::missing(), 1);
        case 0x17: {
            auto text = tokens_.short_string();
            if (!text) return truncated();
            return push(Expr::text(SharedStr(*text)), 1);
        }
        case 0x18: return fail("natural-language formulas");
        case 0x19: {
            const auto flags = tokens_.u8();
            const auto data = tokens_.u16();
            if (!flags || !data) return truncated();
            if ((*flags & 0x04) && !tokens_.skip(2 * (std::uint64_t{*data} + 1))) return truncated();
            if (!(*flags & 0x10)) return {};
            if (stack_.empty()) return fail("malformed formula (operand missing)");
            return call(function_text(*function(SUM_INDEX)), 1);
        }
        case 0x1C: {
            const auto code = tokens_.u8();
            if (!code) return truncated();
            const auto error = error_code(*code);
            if (!error) return fail("unknown error constant");
            return push(Expr::error(*error), 1);
        }
        case 0x1D: {
            const auto value = tokens_.u8();
            if (!value) return truncated();
            return push(Expr::boolean(*value != 0), 1);
        }
        case 0x1E: {
            const auto value = tokens_.u16();
            if (!value) return truncated();
            return push(Expr::number(*value), 1);
        }
        case 0x1F: {
            const auto value = tokens_.f64();
            if (!value) return truncated();
            if (!std::isfinite(*value)) return fail("invalid number constant");
            return push(Expr::number(*value), 1);
        }
        case 0x20: return array();
        case 0x21: return func(false);
        case 0x22: return func(true);
        case 0x23: return name();
        case 0x24: return reference(false, false, SheetSel());
        case 0x25: return reference(true, false, SheetSel());
        case 0x2C: return reference(false, true, SheetSel());
        case 0x2D: return reference(true, true, SheetSel());
        case 0x26: {
            if (!tokens_.skip(6)) return truncated();
            const auto count = extra_.u16();
            if (!count || !extra_.skip(std::uint64_t{*count} * 8)) return truncated();
            return {};
        }
        case 0x27:
        case 0x28: return tokens_.skip(6) ? Result<void>() : truncated();
        case 0x29: return tokens_.skip(2) ? Result<void>() : truncated();
        case 0x2A:
        case 0x2B:
        case 0x3C:
        case 0x3D: {
            static constexpr std::uint8_t SIZE[] = {4, 8, 6, 10};
            const std::uint8_t size = SIZE[t == 0x2A ? 0 : t == 0x2B ? 1 : t == 0x3C ? 2 : 3];
            if (!tokens_.skip(size)) return truncated();
            return push(Expr::error(CellError::Ref), 1);
        }
        case 0x39: return extern_name();
        case 0x3A: return sheet_reference(false);
        case 0x3B: return sheet_reference(true);
        default: return fail("unknown formula token");
    }
}

Result<Expr> Decoder::run() {
    stack_.reserve(16);
    while (!tokens_.done()) {
        const auto t = tokens_.u8();
        if (!t) return truncated();
        if (auto r = token(*t); !r) return fail(r.error());
        if (stack_.size() > MAX_STACK) return fail("formula too complex");
    }
    if (stack_.empty()) return fail("malformed formula (operand missing)");
    if (stack_.size() > 1) return fail("malformed formula (unused operands)");
    // A comma reads as a union only inside parentheses.
    Entry& result = stack_.back();
    wrap_if(result, is_binary(result.node, BinOp::Union));
    return std::move(result.node);
}

}  // namespace

Result<Expr> decode(std::span<const std::uint8_t> formula, std::span<const std::uint8_t> extra, std::uint32_t base_row,
                    std::uint32_t base_col, Context context, const Links& links) {
    if (formula.size() > MAX_FORMULA) return fail("formula too long");
    return Decoder(formula, extra, base_row, base_col, context, links).run();
}

}  // namespace orlith_xlsx::xls::formula
