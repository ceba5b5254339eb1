#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

// The analysis tools' parameters and input ranges: ranges cut into variables
// (one per column or row), optionally named by their first cell, and read as
// numbers.
namespace orlith_engine::cmd::analysis {

inline constexpr std::string_view ANALYSIS_ID = "data.analysisToolPak";

template <typename T>
using Read = orlith_core::Result<T, EngineError>;

// A JSON number, or text read as a decimal after dropping trailing "%" (which
// does not scale it); only finite values.
std::optional<double> num(const nlohmann::json& params, std::string_view key);
// JSON true, a non-zero number, "1" or "true" in any ASCII case.
bool flag(const nlohmann::json& params, std::string_view key);
// "output", else "outputRange", trimmed; none when blank.
std::optional<std::string> text(const nlohmann::json& params);

struct Var {
    std::string name;
    std::vector<orlith_core::value::Value> values;  // the label cell left out
};

// The first key holding text, parsed on the active workbook; at most 1,000,000
// cells.
Read<whatif::SheetRange> input_range(const Session& session, const nlohmann::json& params,
                                     std::initializer_list<std::string_view> keys);
// "groupedBy" starting with "row" in any ASCII case.
bool by_rows(const nlohmann::json& params);
Read<std::vector<Var>> variables(const Session& session, std::size_t sheet, const orlith_core::addr::RangeRef& rect,
                                 bool by_rows, bool labels,
                                 const std::function<std::string(std::size_t)>& default_name);
// Numbers only; an Empty value is skipped when asked, anything else refused.
Read<std::vector<double>> numbers(const std::vector<orlith_core::value::Value>& values, bool skip_blanks);
// One row or column of numbers under "range" or "input", blanks refused.
Read<std::vector<double>> series(const Session& session, const nlohmann::json& params);
// One row or column under `key`.
Read<Var> single(const Session& session, const nlohmann::json& params, std::string_view key,
                 std::string_view default_name);

struct TwoSamples {
    Var first;
    Var second;
    std::vector<double> xs;
    std::vector<double> ys;
};
// "range1" and "range2", each with at least two numbers.
Read<TwoSamples> two_samples(const Session& session, const nlohmann::json& params, bool skip_blanks);

using NamedNumbers = std::pair<std::string, std::vector<double>>;
// Up to 256 variables of "range" or "input", blanks refused.
Read<std::vector<NamedNumbers>> matrix_vars(const Session& session, const nlohmann::json& params);
// The variables of "range" or "input" by "groupedBy" and "labels", named
// Column1, Column2, … by default.
Read<std::vector<Var>> range_vars(const Session& session, const nlohmann::json& params);

class Grid;
// The label, then the two values beside it; an Empty value is left unwritten.
void pair_row(Grid& grid, std::uint32_t row, std::string_view label, orlith_core::value::Value left,
              orlith_core::value::Value right);

}  // namespace orlith_engine::cmd::analysis
