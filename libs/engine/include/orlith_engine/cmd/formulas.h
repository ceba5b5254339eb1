#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/command_spec.h"

namespace orlith_engine::cmd::formulas {

// The rows of the Formulas tab commands, in table order.
std::vector<CommandSpec> specs();

// The function catalogue: one {"name", "category", "signature", "description"}
// per registered function and per function the evaluator computes itself,
// sorted by name in byte order. Built anew on every call.
std::vector<nlohmann::json> function_list();

}  // namespace orlith_engine::cmd::formulas
