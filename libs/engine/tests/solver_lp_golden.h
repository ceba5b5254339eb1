#pragma once

// The linear and integer programs of the GLPK golden file
// (tools/solver_lp_golden.py writes it): one JSON object a line.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/solver/problem.h"

namespace solver_lp_golden {

using nlohmann::json;
using orlith_engine::cmd::solver::Sense;

// The instances in file order; none when the file is missing.
inline std::vector<json> instances() {
    std::vector<json> out;
    std::ifstream in(ORLITH_TESTS_DIR "/golden/solver_lp.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() != '#') out.push_back(json::parse(line));
    return out;
}

// A side's bounds, `open` where the instance has null.
inline std::vector<double> bounds_of(const json& sides, double open) {
    std::vector<double> out;
    for (const json& side : sides) out.push_back(side.is_null() ? open : side.get<double>());
    return out;
}

inline Sense sense_of(const json& row) {
    const std::string sense = row["sense"];
    return sense == "<=" ? Sense::Le : sense == ">=" ? Sense::Ge : Sense::Eq;
}

}  // namespace solver_lp_golden
