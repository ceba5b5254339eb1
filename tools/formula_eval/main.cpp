// Reads a native document, recalculates it and prints one line per requested
// cell: the cell, a tab and its value as a formula constant. Exit 1 with the
// reader's exact message when the document cannot be read, 2 on bad arguments.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_calc/recalc/calc.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_core/exit_without_freeing.h"
#include "orlith_model/doc/file.h"
#include "value_text.h"

namespace {

using orlith_core::addr::RangeRef;
using orlith_model::workbook::Workbook;

// A requested area: the sheet, the prefix it was written with ("" or "Name!") and the range.
struct Target {
    std::size_t sheet = 0;
    std::string prefix;
    RangeRef range;
};

std::optional<Target> read_target(const Workbook& book, std::string_view text) {
    Target target;
    const auto bang = text.rfind('!');
    if (bang == std::string_view::npos) {
        target.sheet = book.active_sheet_index().value_or(0);
    } else {
        std::string_view name = text.substr(0, bang);
        std::string unquoted;
        if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
            name = name.substr(1, name.size() - 2);
            for (std::size_t i = 0; i < name.size(); ++i) {
                unquoted += name[i];
                if (name[i] == '\'' && i + 1 < name.size() && name[i + 1] == '\'') ++i;
            }
        } else {
            unquoted = name;
        }
        const auto index = book.sheet_index(unquoted);
        if (!index) return std::nullopt;
        target.sheet = *index;
        target.prefix = std::string(text.substr(0, bang + 1));
        text = text.substr(bang + 1);
    }
    const auto range = RangeRef::parse(text);
    if (!range) return std::nullopt;
    target.range = *range;
    return target;
}

int usage() {
    std::fputs("usage: formula_eval DOCUMENT [--eval TEXT --at CELL] [CELL|RANGE ...]\n", stderr);
    return 2;
}

void print_line(const std::string& cell, const std::string& value) {
    std::printf("%s\t%s\n", cell.c_str(), value.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::optional<std::string> eval_text;
    std::optional<std::string> eval_at;
    std::vector<std::string> requested;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--eval" || arg == "--at") && i + 1 < argc) {
            (arg == "--eval" ? eval_text : eval_at) = argv[++i];
        } else {
            requested.emplace_back(arg);
        }
    }
    if (eval_text.has_value() != eval_at.has_value()) return usage();

    auto book = orlith_model::doc::open_file(argv[1]);
    if (!book) {
        std::printf("%s\n", book.error().c_str());
        return 1;
    }
    orlith_calc::recalc::Calc calc;
    calc.recalc_all(*book);

    if (eval_text) {
        const auto at = read_target(*book, *eval_at);
        if (!at) {
            std::fprintf(stderr, "formula_eval: not a cell: %s\n", eval_at->c_str());
            orlith_core::exit_without_freeing(2);
        }
        const auto start = at->range.start;
        const auto value = orlith_calc::recalc::evaluate(*book, static_cast<std::uint32_t>(at->sheet), start.row,
                                                         start.col, *eval_text);
        print_line(*eval_at, value_text(value));
    }
    for (const std::string& text : requested) {
        const auto target = read_target(*book, text);
        if (!target) {
            std::fprintf(stderr, "formula_eval: not a cell or range: %s\n", text.c_str());
            orlith_core::exit_without_freeing(2);
        }
        const auto& sheet = *book->sheet(target->sheet);
        const RangeRef& r = target->range;
        for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
            for (std::uint32_t col = r.start.col; col <= r.end.col; ++col)
                print_line(target->prefix + orlith_core::addr::CellRef{row, col}.a1(), value_text(sheet.value(row, col)));
    }
    orlith_core::exit_without_freeing(0);
}
