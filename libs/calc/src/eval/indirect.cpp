// INDIRECT: text read as a reference when the formula runs.
#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/eval/r1c1.h"
#include "orlith_formula/parser.h"

namespace orlith_calc::eval {

Ev Evaluator::indirect(std::span<const Expr> args) {
    host.note_volatile();
    if (args.empty() || args.size() > 2) return CellError::Value;
    const auto text = value(args[0]).scalar().to_text();
    if (!text) return text.error();
    bool a1 = true;
    if (args.size() == 2 && !args[1].is(Expr::Kind::Missing)) {
        const auto flag = value(args[1]).scalar().to_bool();
        a1 = !flag || flag.value();
    }
    std::string_view a1_text = text.value();
    std::string rewritten;
    // R1C1 mode still takes a name or a structured reference written as such.
    bool names_only = false;
    if (!a1) {
        auto converted = r1c1_to_a1(a1_text, cell.row, cell.col);
        if (!converted) {
            names_only = true;
        } else if (!*converted) {
            return converted->error();
        } else {
            rewritten = std::move(*converted).value();
            a1_text = rewritten;
        }
    }
    const auto parsed = orlith_formula::parser::parse_syntax(a1_text);
    if (!parsed) return CellError::Ref;
    const Expr& node = parsed.value();
    const bool accepted = node.is(Expr::Kind::Name) || node.is(Expr::Kind::Struct) ||
                          (!names_only && node.is(Expr::Kind::Ref));
    if (!accepted) return CellError::Ref;
    Ev e = eval(node);
    if (!e.is_ref()) return CellError::Ref;
    return e;
}

}  // namespace orlith_calc::eval
