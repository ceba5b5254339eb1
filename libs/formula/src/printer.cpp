#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "orlith_core/number_text.h"
#include "orlith_formula/printer.h"
#include "print_parts.h"
#include "small_stack.h"

namespace orlith_formula::printer {

using ast::BinOp;
using ast::Expr;
using ast::TrimMode;
using ast::UnOp;

namespace {

// Where a node stands, for the few forms that depend on it (bit flags).
enum Place : std::uint8_t {
    Plain = 0,
    // Begins the right operand of a range, where a bare sheet name would join the word
    // before ":" into a 3-D prefix and a cell before "#" would fold into the range.
    RangeRight = 1,
    // Directly followed by "%", ",", a blank, ":" or a trim operator, which the
    // reader would take into "@-x".
    BeforeTight = 2,
    // Directly followed by ":" or a trim operator, which the reader would fold with the
    // cell of "@A1" into a range.
    BeforeRange = 4,
    // On a text item: the ":" of a range, which takes a blank before it when the text so
    // far ends with a point, as the name "a." does; "a.:" would read as a trim operator.
    ColonAfterPoint = 8,
    // On a text item: a trim operator, which takes a blank before it where the text so
    // far would read it otherwise.
    TrimOperator = 16,
};

// A node to write, or (node null) a fixed text.
struct Item {
    const Expr* node = nullptr;
    std::string_view text;
    std::uint8_t place = Plain;
};

std::string_view trim_operator(TrimMode mode) noexcept {
    switch (mode) {
        case TrimMode::Leading: return ".:";
        case TrimMode::Trailing: return ":.";
        case TrimMode::All: return ".:.";
    }
    return ":";
}

// The tail of TRIMRANGE(x,n,n): the same code for rows and columns.
std::string_view trimrange_tail(TrimMode mode) noexcept {
    switch (mode) {
        case TrimMode::Leading: return ",1,1)";
        case TrimMode::Trailing: return ",2,2)";
        case TrimMode::All: return ",3,3)";
    }
    return ")";
}

// Whole numbers, the common literal, skip the general number text (same digits).
void append_number(std::string& out, double x) {
    if (x > -1e15 && x < 1e15 && x == std::trunc(x)) {
        char buf[24];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(x));
        out.append(buf, end);
        return;
    }
    std::string text = orlith_core::value::number_to_text(x);
    // The general text picks its fixed or scientific form before rounding to 15 digits,
    // so just under 1e15 it writes "1000000000000000" and just under 1e-9 "1E-09",
    // numbers it writes the other way. Write those as the number they read back as.
    const std::string_view digits = std::string_view(text).substr(text.starts_with('-') ? 1 : 0);
    if (digits == "1000000000000000") {
        text = orlith_core::value::number_to_text(std::copysign(1e15, x));
    } else if (digits == "1E-09") {
        text = orlith_core::value::number_to_text(std::copysign(1e-9, x));
    }
    out += text;
}

// "@" binds tighter than any operator, so SINGLE(x) may hold what "@x" cannot, and
// what follows "@x" may be read into x.
bool needs_single_call(const Expr& operand, std::uint8_t place) noexcept {
    if (operand.is(Expr::Kind::Binary)) return true;
    if (operand.is(Expr::Kind::Ref)) return (place & BeforeRange) && operand.as_ref().kind.kind() == ast::RefKind::Cell;
    if (!operand.is(Expr::Kind::Unary)) return false;
    const UnOp op = operand.unary_op();
    if (op.kind == UnOp::Neg || op.kind == UnOp::Plus || op.kind == UnOp::Single) return place & BeforeTight;
    return op.kind == UnOp::Percent ||
           (op.kind == UnOp::Trim && detail::trim_form(op.mode, operand.operand()) == detail::TrimForm::Operator);
}

void append_text_literal(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

class Writer {
public:
    Writer(std::string& out, const std::optional<orlith_core::addr::CellRef>& base, Form form,
           std::vector<FilledText::Slot>* slots = nullptr)
        : out_(out), base_(base), form_(form), slots_(slots) {}

    void run(const Expr& tree) {
        stack_.push(Item{&tree, {}, Plain});
        while (!stack_.empty()) {
            const Item item = stack_.pop();
            if (item.node) {
                write(*item.node, item.place);
            } else {
                if ((item.place & ColonAfterPoint) && out_.ends_with('.')) out_ += ' ';
                if ((item.place & TrimOperator) && detail::trim_operator_needs_blank(out_, item.text)) out_ += ' ';
                out_ += item.text;
            }
        }
    }

private:
    void push(const Expr& node, std::uint8_t place = Plain) { stack_.push(Item{&node, {}, place}); }
    void push(std::string_view text) { stack_.push(Item{nullptr, text, Plain}); }
    void push_range_colon() { stack_.push(Item{nullptr, ":", ColonAfterPoint}); }
    void push_trim_operator(TrimMode mode) { stack_.push(Item{nullptr, trim_operator(mode), TrimOperator}); }

    void append_reference(const ast::Reference& ref, std::string_view separator, bool force_quotes) {
        const bool file_form = form_ == Form::File;
        if (!slots_) {
            detail::append_reference(out_, ref, base_, separator, force_quotes, file_form);
            return;
        }
        // Only what follows the sheet prefix moves.
        detail::append_sheet_prefix(out_, ref.sheet, force_quotes, file_form);
        const std::size_t start = out_.size();
        detail::append_kind_a1(out_, ref.kind, separator);
        slots_->push_back(FilledText::Slot{start, out_.size(), &ref.kind, separator});
    }

    // Pushes the elements in reverse with `separator` between them, so they pop in order.
    void push_list(std::span<const Expr> elements, std::string_view separator) {
        for (std::size_t i = elements.size(); i-- > 0;) {
            push(elements[i]);
            if (i > 0) push(separator);
        }
    }

    // Writes what comes first at once and stacks the rest.
    void write(const Expr& e, std::uint8_t place) {
        const bool range_right = place & RangeRight;
        switch (e.kind()) {
            case Expr::Kind::Number:
                append_number(out_, e.as_number());
                return;
            case Expr::Kind::Text:
                append_text_literal(out_, e.as_text());
                return;
            case Expr::Kind::Bool:
                out_ += e.as_bool() ? "TRUE" : "FALSE";
                return;
            case Expr::Kind::Error:
                out_ += e.as_error().literal();
                return;
            case Expr::Kind::Array:
                write_array(e);
                return;
            case Expr::Kind::Ref:
                append_reference(e.as_ref(), ":", range_right);
                return;
            case Expr::Kind::Name:
                detail::append_name(out_, e.as_name(), range_right);
                return;
            case Expr::Kind::Struct:
                detail::append_struct_ref(out_, e.as_struct(), form_ == Form::Program);
                return;
            case Expr::Kind::Unary:
                write_unary(e, place);
                return;
            case Expr::Kind::Binary:
                write_binary(e, place);
                return;
            case Expr::Kind::Call:
                if (form_ == Form::Program) {
                    detail::append_call_name(out_, e.call_name());
                } else {
                    out_ += e.call_name();
                }
                out_ += '(';
                push(")");
                push_list(e.args(), ",");
                return;
            case Expr::Kind::Invoke:
                push(")");
                push_list(e.args(), ",");
                push("(");
                push(e.callee(), place & RangeRight);
                return;
            case Expr::Kind::Missing:
                return;
            case Expr::Kind::Paren:
                out_ += '(';
                push(")");
                push(e.operand());
                return;
        }
    }

    void write_binary(const Expr& e, std::uint8_t place) {
        const BinOp op = e.binary_op();
        bool wrap_left = false;
        bool wrap_right = false;
        if (op == BinOp::Intersect) {
            wrap_left = !detail::keeps_intersection_before(e.left());
            wrap_right = !detail::keeps_intersection_after(e.right());
        } else if (op == BinOp::Range) {
            wrap_right = !detail::range_reads_back_after(e.right());
            wrap_left = !wrap_right && !detail::range_reads_back_before(e.left(), e.right());
        }
        std::uint8_t before = Plain;
        if (op == BinOp::Union || op == BinOp::Intersect) before = BeforeTight;
        if (op == BinOp::Range) before = BeforeTight | BeforeRange;
        if (wrap_right) push(")");
        push(e.right(), wrap_right ? Plain : (op == BinOp::Range ? RangeRight : Plain) | (place & (BeforeTight | BeforeRange)));
        if (wrap_right) push("(");
        if (op == BinOp::Range) {
            push_range_colon();
        } else {
            push(ast::bin_op_text(op));
        }
        if (wrap_left) push(")");
        push(e.left(), wrap_left ? Plain : (place & RangeRight) | before);
        if (wrap_left) push("(");
    }

    void write_array(const Expr& e) {
        out_ += '{';
        push("}");
        for (std::uint32_t row = e.array_rows(); row-- > 0;) {
            push_list(e.array_row(row), ",");
            if (row > 0) push(";");
        }
    }

    void write_unary(const Expr& e, std::uint8_t place) {
        const UnOp op = e.unary_op();
        const Expr& operand = e.operand();
        switch (op.kind) {
            case UnOp::Neg:
                out_ += '-';
                push(operand, place & (BeforeTight | BeforeRange));
                return;
            case UnOp::Plus:
                out_ += '+';
                push(operand, place & (BeforeTight | BeforeRange));
                return;
            case UnOp::Single:
                if (needs_single_call(operand, place)) {
                    out_ += "SINGLE(";
                    push(")");
                    push(operand);
                } else {
                    out_ += '@';
                    push(operand, place & (BeforeTight | BeforeRange));
                }
                return;
            case UnOp::Percent:
                push("%");
                push(operand, (place & RangeRight) | BeforeTight);
                return;
            case UnOp::Spill:
                if ((place & RangeRight) && operand.is(Expr::Kind::Ref) &&
                    operand.as_ref().sheet.kind() == ast::SheetSel::Current) {
                    out_ += "ANCHORARRAY(";
                    push(")");
                    push(operand);
                    return;
                }
                // A spill of a destroyed reference is the error alone.
                if (!operand.is(Expr::Kind::Error)) push("#");
                push(operand, place & RangeRight);
                return;
            case UnOp::Trim:
                write_trim(op.mode, operand, place);
                return;
        }
    }

    void write_trim(TrimMode mode, const Expr& operand, std::uint8_t place) {
        auto form = detail::trim_form(mode, operand);
        // After ":" the operator form would join the range on its left instead, and the
        // first corner of a cell range on this sheet a cell before ":". Before "%", ":"
        // and the like a sign starting the right operand would take them in.
        if ((place & RangeRight) &&
            (form == detail::TrimForm::Operator ||
             (form == detail::TrimForm::Reference && operand.as_ref().kind.kind() == ast::RefKind::Range &&
              operand.as_ref().sheet.kind() == ast::SheetSel::Current)))
            form = detail::TrimForm::Function;
        if (form == detail::TrimForm::Operator && (place & (BeforeTight | BeforeRange)) &&
            detail::starts_with_sign(operand.right()))
            form = detail::TrimForm::Function;
        switch (form) {
            case detail::TrimForm::ErrorAlone:
                out_ += operand.as_error().literal();
                return;
            case detail::TrimForm::Reference:
                append_reference(operand.as_ref(), trim_operator(mode), place & RangeRight);
                return;
            case detail::TrimForm::Operator:
                push(operand.right(), RangeRight | (place & (BeforeTight | BeforeRange)));
                push_trim_operator(mode);
                push(operand.left(), (place & RangeRight) | BeforeTight | BeforeRange);
                return;
            case detail::TrimForm::Function:
                out_ += "TRIMRANGE(";
                push(trimrange_tail(mode));
                push(operand);
                return;
        }
    }

    std::string& out_;
    const std::optional<orlith_core::addr::CellRef>& base_;
    const Form form_;
    std::vector<FilledText::Slot>* const slots_;  // where references were written, when asked
    orlith_formula::detail::SmallStack<Item, 32> stack_;
};

}  // namespace

void write_expr(std::string& out, const Expr& tree, std::optional<orlith_core::addr::CellRef> base) {
    Writer(out, base, Form::Program).run(tree);
}

FilledText::FilledText(const Expr& tree) { Writer(text_, std::nullopt, Form::Program, &slots_).run(tree); }

bool FilledText::matches(std::string_view text, ast::RefShift shift) const {
    // Moving a reference changes its digits and letters only, never how it starts or
    // ends, so what the writer chose around it stays as written.
    const std::string_view written = text_;
    char moved[detail::KIND_A1_ROOM];
    std::size_t at = 0;
    std::size_t from = 0;
    for (const Slot& slot : slots_) {
        if (!slot.kind->can_move(shift)) return false;
        const std::string_view before = written.substr(from, slot.start - from);
        if (text.substr(at, before.size()) != before) return false;
        at += before.size();
        const std::string_view ref(moved, detail::write_kind_a1(moved, slot.kind->moved(shift), slot.separator));
        if (text.substr(at, ref.size()) != ref) return false;
        at += ref.size();
        from = slot.end;
    }
    return text.substr(at) == written.substr(from);
}

std::string print(const Expr& tree, Form form) {
    std::string out;
    out.reserve(32);
    Writer(out, std::nullopt, form).run(tree);
    return out;
}

}  // namespace orlith_formula::printer
