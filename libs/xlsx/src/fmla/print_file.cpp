#include <algorithm>
#include <string>
#include <vector>

#include "orlith_formula/printer.h"
#include "orlith_xlsx/fmla/file_form.h"

namespace orlith_xlsx::fmla {

using orlith_formula::ast::Expr;

// The printer writes structured references with their short forms ("[@Col]"),
// which the file form does not have. Each one is printed as a one-byte stand-in
// name and replaced by its long form afterwards. The stand-in is a byte no UTF-8
// text holds, and is used only when the text has no other copy of it, so every
// copy found is a stand-in.
std::string print_file_tree(const Expr& tree) {
    std::vector<std::string> long_forms;
    tree.walk([&](const Expr& e) {
        if (e.is(Expr::Kind::Struct)) long_forms.push_back(orlith_formula::printer::write_struct_ref(e.as_struct(), false));
    });
    if (long_forms.empty()) return orlith_formula::printer::print(tree);

    for (int byte = 0xFF; byte >= 0xF8; --byte) {
        const char marker = static_cast<char>(byte);
        const orlith_core::SharedStr stand_in(std::string_view(&marker, 1));
        const Expr marked = tree.clone().map([&](Expr e) {
            if (e.is(Expr::Kind::Struct)) return Expr::name(stand_in);
            return e;
        });
        const std::string text = orlith_formula::printer::print(marked);
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), marker)) != long_forms.size()) continue;
        std::string out;
        std::size_t next = 0;
        for (char c : text) {
            if (c == marker) {
                out += long_forms[next++];
            } else {
                out += c;
            }
        }
        return out;
    }
    // Text holding all eight such bytes: the short forms are the best left.
    return orlith_formula::printer::print(tree);
}

}  // namespace orlith_xlsx::fmla
