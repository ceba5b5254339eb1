#pragma once

#include <string>
#include <vector>

#include "orlith_formula/ast.h"
#include "orlith_formula/parser.h"

// The parsed formulas of a 100,000-row workbook, four per row: arithmetic, a sum over a
// range, a condition and a reference to another sheet.
inline std::vector<orlith_formula::ast::Expr> workbook_trees() {
    std::vector<orlith_formula::ast::Expr> out;
    out.reserve(400000);
    for (int row = 1; row <= 100000; ++row) {
        const std::string r = std::to_string(row);
        for (const std::string& text : {"=A" + r + "*2+1", "=SUM(A" + r + ":B" + r + ")",
                                        "=IF(C" + r + ">1000,C" + r + "-1,C" + r + "+1)", "='Other Sheet'!E" + r + "+A" + r})
            out.push_back(std::move(orlith_formula::parser::parse_syntax(text)).value());
    }
    return out;
}
