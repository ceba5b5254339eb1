#pragma once

#include <string>

#include "orlith_formula/ast.h"

// A compact text of a tree for test expectations: Add(1, Mul(2, $A$1:B2)).
std::string show(const orlith_formula::ast::Expr& e);
