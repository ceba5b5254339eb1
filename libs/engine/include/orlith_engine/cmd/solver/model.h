#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}
namespace orlith_model::sheet {
class Sheet;
}
namespace orlith_model::workbook {
class Workbook;
}

// The solver's model: what to optimise, over which cells, under which
// constraints, read from the parameters of "data.solver" and written back.
namespace orlith_engine::cmd::solver {

using orlith_core::addr::CellRef;

inline constexpr std::string_view SOLVER_ID = "data.solver";
inline constexpr std::size_t MAX_VARIABLES = 200;
inline constexpr std::size_t MAX_CONSTRAINTS = 1000;  // also the left-side cells in all, and one side's cells

enum class Goal : std::uint8_t { Max = 0, Min = 1, Value = 2 };
enum class Method : std::uint8_t { Simplex = 0, Grg = 1, Evolutionary = 2 };

// A constraint's relation; codes above Ge are integrality relations.
struct Rel {
    enum Kind : std::uint8_t { Le = 0, Eq = 1, Ge = 2, Int = 3, Bin = 4 };

    Kind kind = Le;

    constexpr Rel() = default;
    constexpr Rel(Kind k) : kind(k) {}

    // "<=", "=<", "le", "≤", "=", "==", "eq", ">=", … "int", "binary": trimmed, ASCII case ignored.
    static std::optional<Rel> parse(std::string_view text);
    constexpr bool integral() const noexcept { return kind == Int || kind == Bin; }
    // "<=", "=", ">=", "int" or "bin".
    std::string_view text() const noexcept;

    friend constexpr bool operator==(Rel a, Rel b) = default;
};
static_assert(sizeof(Rel) == 1);

namespace rhs {
struct None {
    bool operator==(const None&) const = default;
};
struct Number {
    double value = 0;
    bool operator==(const Number&) const = default;
};
// One cell, or as many as the left side.
struct Cells {
    std::vector<CellRef> cells;
    bool operator==(const Cells&) const = default;
};
}  // namespace rhs

// A constraint's right side.
struct Rhs : std::variant<rhs::None, rhs::Number, rhs::Cells> {
    using None = rhs::None;
    using Number = rhs::Number;
    using Cells = rhs::Cells;
    using variant::variant;
};

struct Constraint {
    std::vector<CellRef> lhs;  // on the model's sheet, in reference order
    std::string lhs_text;      // trimmed
    std::string rhs_text;      // empty for Int and Bin
    Rhs rhs;
    Rel rel;

    bool operator==(const Constraint&) const = default;
};

struct EvoOptions {
    std::uint32_t population = 100;
    double mutation_rate = 0.075;
    std::uint64_t seed = 0;
    double convergence = 0.0001;
    std::uint32_t stall_generations = 50;
    bool require_bounds = true;

    bool operator==(const EvoOptions&) const = default;
};

struct Model {
    Goal goal = Goal::Max;
    double target = 0;  // Goal::Value only
    std::vector<CellRef> variables;  // distinct, first occurrence kept; constants
    std::string variables_text;      // as given, written back unchanged
    std::vector<Constraint> constraints;
    EvoOptions evo;
    std::size_t sheet = 0;  // the objective's sheet, where every cell of the model lies
    CellRef objective;      // holds a formula
    bool non_negative = true;
    Method method = Method::Grg;

    bool operator==(const Model&) const = default;
};

// Cells of one sheet, duplicates kept.
struct SheetCells {
    std::size_t sheet = 0;
    std::vector<CellRef> cells;
};

using ModelResult = orlith_core::Result<Model, EngineError>;

// The model the parameters describe on the active document.
ModelResult parse_model(const Session& session, const nlohmann::json& params);
// One element of "constraints": "B5 <= 10", "B2 int" or {lhs, op, rhs}.
orlith_core::Result<Constraint, EngineError> parse_constraint(const orlith_model::workbook::Workbook& wb,
                                                              std::size_t sheet, const nlohmann::json& element);
// "B2:B4, Plan!D1": every piece on one sheet (else `default_sheet`), each
// range row by row. Sizes are checked against `limit` before any cell is listed.
orlith_core::Result<SheetCells, EngineError> cells_of(const orlith_model::workbook::Workbook& wb,
                                                      std::string_view text, std::size_t default_sheet,
                                                      std::size_t limit);
// The evolutionary options, defaults where a key is missing or unreadable.
EvoOptions evo_options(const nlohmann::json& params);
// Trimmed text read as typed (1900 dates); finite only.
std::optional<double> num_text(std::string_view text);
// The parameters that rebuild the model.
nlohmann::json model_params(const orlith_model::workbook::Workbook& wb, const Model& model);
// The text to the left in the cell's row and the text above it in its column,
// joined by a blank; either alone, or empty.
std::string cell_name(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col);
// "B2:B4, D1" on Plan → "Plan!$B$2:$B$4,Plan!$D$1": every piece onto the sheet,
// pieces that are not references dropped.
std::string ref_text(std::string_view sheet_name, std::string_view text);

// Replaces the hidden "solver_" names of the model's sheet with the model's;
// called on the workbook of an edit.
void save_model(orlith_model::workbook::Workbook& wb, const Model& model);
// The sheet's saved model as "data.solver" parameters, read leniently; none
// without a "solver_opt".
std::optional<nlohmann::json> saved_model(const orlith_model::workbook::Workbook& wb, std::size_t sheet);
// The active sheet's saved model with the members of `params` laid over it;
// none without a saved model.
std::optional<nlohmann::json> saved_model_under(const orlith_model::workbook::Workbook& wb,
                                                const nlohmann::json& params);

}  // namespace orlith_engine::cmd::solver
