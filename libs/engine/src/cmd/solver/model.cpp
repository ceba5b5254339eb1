#include "orlith_engine/cmd/solver/model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "cmd/user_message.h"
#include "orlith_core/num.h"
#include "orlith_core/number_text.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/session.h"
#include "orlith_formula/printer.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::solver {

namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_core::utf8::trim;
using orlith_core::value::shortest_fixed_text;
using orlith_model::workbook::Workbook;
using Kind = Rel::Kind;

// The first of the keys that holds a string.
std::string_view first_text(const json& params, std::initializer_list<std::string_view> keys,
                            std::string_view fallback) {
    for (std::string_view key : keys)
        if (const auto text = str_param(params, key)) return *text;
    return fallback;
}

// A JSON number, or a string read as typed; finite only.
std::optional<double> number_under(const json& params, std::string_view key) {
    std::optional<double> n = f64_param(params, key);
    if (!n)
        if (const auto text = str_param(params, key)) n = num_text(*text);
    if (n && !std::isfinite(*n)) return std::nullopt;
    return n;
}

// Pieces of a reference text split at commas, trimmed, empty ones skipped.
template <typename Visit>
void each_piece(std::string_view text, Visit&& visit) {
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view piece = trim(text.substr(from, comma - from));
        if (!piece.empty() && !visit(piece)) return;
        from = comma + 1;
    }
}

std::optional<Goal> goal_named(std::string_view lowered) {
    for (std::string_view name : {"max", "maximum", "maximize"})
        if (lowered == name) return Goal::Max;
    for (std::string_view name : {"min", "minimum", "minimize"})
        if (lowered == name) return Goal::Min;
    for (std::string_view name : {"value", "valueof", "value of"})
        if (lowered == name) return Goal::Value;
    return std::nullopt;
}

std::optional<Method> method_named(std::string_view normalised) {
    for (std::string_view name : {"grg", "nonlinear", "grgnonlinear"})
        if (normalised == name) return Method::Grg;
    for (std::string_view name : {"simplex", "lp", "linear", "simplexlp"})
        if (normalised == name) return Method::Simplex;
    for (std::string_view name : {"evolutionary", "evo", "genetic"})
        if (normalised == name) return Method::Evolutionary;
    return std::nullopt;
}

bool holds_formula(const Workbook& wb, std::size_t sheet, CellRef cell) {
    const auto* found = wb.sheet(sheet);
    const auto* stored = found ? found->cells.get(cell.row, cell.col) : nullptr;
    return stored && stored->formula;
}

bool starts_too_many(const EngineError& error) {
    const auto* invalid = std::get_if<EngineError::InvalidParams>(&error);
    return invalid && invalid->message.starts_with("too many");
}

// A constraint's sides once its text or object is taken apart.
struct ConstraintSides {
    std::string_view lhs;
    Rel rel;
    const json* rhs = nullptr;  // none: the string form's right side
    std::string_view rhs_string;
};

constexpr std::string_view CONSTRAINT_SHAPE = "a constraint is a string like \"B5 <= 10\" or {lhs, op, rhs}";

orlith_core::Result<ConstraintSides, EngineError> split_constraint_text(std::string_view text) {
    for (std::string_view op : {"<=", ">=", "=<", "=>", "≤", "≥", "=="}) {
        const std::size_t at = text.find(op);
        if (at != std::string_view::npos)
            return ConstraintSides{trim(text.substr(0, at)), *Rel::parse(op), nullptr, trim(text.substr(at + op.size()))};
    }
    if (const std::size_t at = text.find('='); at != std::string_view::npos)
        return ConstraintSides{trim(text.substr(0, at)), Rel::Eq, nullptr, trim(text.substr(at + 1))};
    const std::string_view trimmed = trim(text);
    const std::string lowered = orlith_core::utf8::ascii_lowercase(trimmed);
    const std::pair<std::string_view, Kind> endings[] = {
        {"integer", Rel::Int}, {"binary", Rel::Bin}, {"int", Rel::Int}, {"bin", Rel::Bin}};
    for (const auto& [ending, kind] : endings)
        if (std::string_view(lowered).ends_with(ending))
            return ConstraintSides{trim(trimmed.substr(0, trimmed.size() - ending.size())), kind, nullptr, {}};
    return bad(SOLVER_ID, "not a constraint: " + backquoted(text));
}

orlith_core::Result<ConstraintSides, EngineError> split_constraint_object(const json& element) {
    const std::string_view lhs = first_text(element, {"lhs", "cell", "range"}, {});
    const std::string_view op = first_text(element, {"op", "relation"}, {});
    const auto rel = Rel::parse(op);
    if (!rel) return bad(SOLVER_ID, "unknown constraint relation " + backquoted(op));
    static const json null_value;
    const json* rhs = param_value(element, "rhs");
    if (!rhs) rhs = param_value(element, "value");
    return ConstraintSides{trim(lhs), *rel, rhs ? rhs : &null_value, {}};
}

orlith_core::Result<SheetCells, EngineError> cells_on(const Workbook& wb, std::string_view text, std::size_t sheet) {
    auto cells = cells_of(wb, text, sheet, MAX_CONSTRAINTS);
    if (!cells) return cells.error();
    if (cells->sheet != sheet) return user_message("Constraint cells must be on the objective cell's sheet.");
    return cells;
}

// The right side of a comparison: a number, or cells one or as many as the left side.
orlith_core::Result<void, EngineError> read_rhs(const Workbook& wb, std::size_t sheet, const ConstraintSides& sides,
                                                Constraint& out) {
    std::string_view text = sides.rhs_string;
    if (sides.rhs) {
        if (sides.rhs->is_number()) {
            const double value = sides.rhs->get<double>();
            if (!std::isfinite(value)) return bad(SOLVER_ID, "the constraint's right side must be a number");
            out.rhs = Rhs::Number{value};
            out.rhs_text = shortest_fixed_text(value);
            return {};
        }
        if (!sides.rhs->is_string()) return bad(SOLVER_ID, "missing the constraint's right side");
        text = sides.rhs->get_ref<const json::string_t&>();
    }
    text = trim(text);
    while (text.starts_with('=')) text.remove_prefix(1);
    text = trim(text);
    out.rhs_text = std::string(text);
    if (const auto number = num_text(text)) {
        out.rhs = Rhs::Number{*number};
        return {};
    }
    auto cells = cells_on(wb, text, sheet);
    if (!cells) return cells.error();
    if (cells->cells.size() != 1 && cells->cells.size() != out.lhs.size())
        return user_message("The constraint's two sides must be the same size (or the right side one cell).");
    out.rhs = Rhs::Cells{std::move(cells->cells)};
    return {};
}

std::string_view goal_key(Goal goal) {
    switch (goal) {
        case Goal::Max: return "max";
        case Goal::Min: return "min";
        case Goal::Value: return "value";
    }
    return "max";
}

std::string_view method_key(Method method) {
    switch (method) {
        case Method::Simplex: return "simplex";
        case Method::Grg: return "grg";
        case Method::Evolutionary: return "evolutionary";
    }
    return "grg";
}

// Only text that is not blank names a cell.
bool shows_label(const orlith_core::value::Value& value) {
    return value.is_text() && !trim(value.as_text().view()).empty();
}

}  // namespace

std::string_view Rel::text() const noexcept {
    switch (kind) {
        case Le: return "<=";
        case Eq: return "=";
        case Ge: return ">=";
        case Int: return "int";
        case Bin: return "bin";
    }
    return "<=";
}

std::optional<Rel> Rel::parse(std::string_view text) {
    const std::string lowered = orlith_core::utf8::ascii_lowercase(trim(text));
    const std::pair<std::string_view, Kind> names[] = {
        {"<=", Le}, {"=<", Le}, {"le", Le}, {"≤", Le},   {"=", Eq},       {"==", Eq},   {"eq", Eq},
        {">=", Ge}, {"=>", Ge}, {"ge", Ge}, {"≥", Ge},   {"int", Int},    {"integer", Int},
        {"bin", Bin}, {"binary", Bin}};
    for (const auto& [name, kind] : names)
        if (lowered == name) return Rel(kind);
    return std::nullopt;
}

std::optional<double> num_text(std::string_view text) { return orlith_core::parse::parse_number_text(text); }

orlith_core::Result<SheetCells, EngineError> cells_of(const Workbook& wb, std::string_view text,
                                                      std::size_t default_sheet, std::size_t limit) {
    std::optional<std::size_t> sheet;
    std::vector<CellRef> cells;
    std::optional<EngineError> failure;
    each_piece(text, [&](std::string_view piece) {
        const SheetSplit split = split_sheet(piece);
        const auto named = whatif::sheet_named(wb, split.sheet, default_sheet, SOLVER_ID);
        if (!named) {
            failure = named.error();
            return false;
        }
        if (sheet && *sheet != *named) {
            failure = bad(SOLVER_ID, "all cells of a reference must be on one sheet");
            return false;
        }
        sheet = *named;
        const std::string_view cell_part = trim(split.rest);
        const auto range = RangeRef::parse(cell_part);
        if (!range) {
            failure = bad(SOLVER_ID, "not a reference: " + backquoted(cell_part));
            return false;
        }
        // Rows times columns in 64 bits: a whole column is refused before any cell is listed.
        const std::uint64_t count = (std::uint64_t{range->end.row} - range->start.row + 1) *
                                    (std::uint64_t{range->end.col} - range->start.col + 1);
        if (count > limit - cells.size()) {
            failure = bad(SOLVER_ID, "too many cells (at most " + std::to_string(limit) + ")");
            return false;
        }
        for (const CellRef cell : range->iter()) cells.push_back(cell);
        return true;
    });
    if (failure) return *failure;
    if (!sheet) return bad(SOLVER_ID, "not a reference: " + backquoted(text));
    return SheetCells{*sheet, std::move(cells)};
}

orlith_core::Result<Constraint, EngineError> parse_constraint(const Workbook& wb, std::size_t sheet,
                                                              const json& element) {
    if (!element.is_string() && !element.is_object()) return bad(SOLVER_ID, std::string(CONSTRAINT_SHAPE));
    const auto sides = element.is_string() ? split_constraint_text(element.get_ref<const json::string_t&>())
                                           : split_constraint_object(element);
    if (!sides) return sides.error();
    auto lhs = cells_on(wb, sides->lhs, sheet);
    if (!lhs) return lhs.error();
    Constraint out{std::move(lhs->cells), std::string(sides->lhs), {}, Rhs::None{}, sides->rel};
    if (out.rel.integral()) return out;
    if (auto read = read_rhs(wb, sheet, *sides, out); !read) return read.error();
    return out;
}

EvoOptions evo_options(const json& params) {
    using orlith_core::num::saturating_cast;
    EvoOptions evo;
    const auto clamped = [&](std::string_view key, double lo, double hi) -> std::optional<double> {
        const auto n = number_under(params, key);
        if (!n) return std::nullopt;
        return std::clamp(*n, lo, hi);
    };
    if (const auto n = clamped("populationSize", 10, 1000)) evo.population = saturating_cast<std::uint32_t>(*n);
    if (const auto n = clamped("mutationRate", 0, 1)) evo.mutation_rate = *n;
    if (const auto n = clamped("randomSeed", 0, 4294967295.0)) evo.seed = saturating_cast<std::uint64_t>(*n);
    if (const auto n = clamped("convergence", 0, 1)) evo.convergence = *n;
    if (const auto n = clamped("generationsWithoutImprovement", 1, 100000))
        evo.stall_generations = saturating_cast<std::uint32_t>(*n);
    if (const auto b = bool_param(params, "requireBounds")) evo.require_bounds = *b;
    return evo;
}

ModelResult parse_model(const Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *doc.value()->wb;
    Model model;

    const std::string_view objective_text = first_text(params, {"objective", "setObjective", "set"}, {});
    const auto objective = cells_of(wb, objective_text, wb.active_sheet, 1);
    if (!objective) return user_message("The objective must be a single cell.");
    model.sheet = objective->sheet;
    model.objective = objective->cells.front();
    if (!holds_formula(wb, model.sheet, model.objective))
        return user_message("The objective cell must contain a formula.");

    const std::string goal_text = orlith_core::utf8::ascii_lowercase(first_text(params, {"goal", "to"}, "max"));
    const auto goal = goal_named(goal_text);
    if (!goal) return bad(SOLVER_ID, "unknown goal " + backquoted(goal_text) + " (max, min or value)");
    model.goal = *goal;
    if (model.goal == Goal::Value) {
        const auto target = number_under(params, "value");
        if (!target) return bad(SOLVER_ID, "goal `value` needs a number in `value`");
        model.target = *target;
    }

    model.variables_text = first_text(params, {"variables", "changing", "byChanging"}, {});
    auto variables = cells_of(wb, model.variables_text, model.sheet, MAX_VARIABLES);
    if (!variables) {
        if (starts_too_many(variables.error()))
            return user_message("Too many variable cells (at most " + std::to_string(MAX_VARIABLES) + ").");
        return user_message("The variable cells must be a reference like B2:B4.");
    }
    if (variables->sheet != model.sheet)
        return user_message("The variable cells must be on the objective cell's sheet.");
    for (const CellRef cell : variables->cells)
        if (std::find(model.variables.begin(), model.variables.end(), cell) == model.variables.end())
            model.variables.push_back(cell);
    for (const CellRef cell : model.variables)
        if (holds_formula(wb, model.sheet, cell)) return user_message("Variable cells must hold constants, not formulas.");

    if (const json* constraints = param_value(params, "constraints")) {
        if (!constraints->is_array()) return bad(SOLVER_ID, "`constraints` must be an array");
        if (constraints->size() > MAX_CONSTRAINTS)
            return user_message("Too many constraints (at most " + std::to_string(MAX_CONSTRAINTS) + ").");
        std::size_t left_cells = 0;
        for (const json& element : *constraints) {
            auto constraint = parse_constraint(wb, model.sheet, element);
            if (!constraint) return constraint.error();
            left_cells += constraint->lhs.size();
            if (left_cells > MAX_CONSTRAINTS)
                return user_message("Too many constraints (at most " + std::to_string(MAX_CONSTRAINTS) + " cells).");
            if (constraint->rel.integral())
                for (const CellRef cell : constraint->lhs)
                    if (std::find(model.variables.begin(), model.variables.end(), cell) == model.variables.end())
                        return user_message("Integer and binary constraints must be on variable cells.");
            model.constraints.push_back(std::move(*constraint));
        }
    }

    model.non_negative = bool_param(params, "nonNegative").value_or(true);

    std::string method_text;
    for (const char c : first_text(params, {"method"}, "grg"))
        if (c != ' ' && c != '_' && c != '-') method_text.push_back(orlith_core::utf8::ascii_lower(c));
    const auto method = method_named(method_text);
    if (!method) return bad(SOLVER_ID, "unknown method " + backquoted(method_text) + " (grg, simplex or evolutionary)");
    model.method = *method;
    model.evo = evo_options(params);
    return model;
}

json model_params(const Workbook& wb, const Model& model) {
    const auto* sheet = wb.sheet(model.sheet);
    json constraints = json::array();
    for (const Constraint& constraint : model.constraints) {
        std::string text = constraint.lhs_text + " " + std::string(constraint.rel.text());
        if (!constraint.rel.integral()) text += " " + constraint.rhs_text;
        constraints.push_back(std::move(text));
    }
    json params{
        {"objective", orlith_formula::printer::quote_sheet(sheet ? sheet->name : std::string()) + "!" +
                          model.objective.a1()},
        {"goal", goal_key(model.goal)},
        {"value", std::isfinite(model.target) ? json(model.target) : json()},
        {"variables", model.variables_text},
        {"constraints", std::move(constraints)},
        {"nonNegative", model.non_negative},
        {"method", method_key(model.method)},
    };
    if (model.method == Method::Evolutionary) {
        params["populationSize"] = model.evo.population;
        params["mutationRate"] = model.evo.mutation_rate;
        params["randomSeed"] = model.evo.seed;
        params["convergence"] = model.evo.convergence;
        params["generationsWithoutImprovement"] = model.evo.stall_generations;
        params["requireBounds"] = model.evo.require_bounds;
    }
    return params;
}

std::string ref_text(std::string_view sheet_name, std::string_view text) {
    const std::string sheet = orlith_formula::printer::quote_sheet(sheet_name);
    const auto corner = [](CellRef cell) {
        return "$" + orlith_core::addr::col_to_letters(cell.col) + "$" + std::to_string(std::uint64_t{cell.row} + 1);
    };
    std::string out;
    each_piece(text, [&](std::string_view piece) {
        const auto range = RangeRef::parse(trim(split_sheet(piece).rest));
        if (!range) return true;
        if (!out.empty()) out += ',';
        out += sheet + "!" + corner(range->start);
        if (range->end != range->start) out += ":" + corner(range->end);
        return true;
    });
    return out;
}

std::string cell_name(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    // The plain walk reads Sheet::value cell by cell; only stored cells and
    // spilled values can show text, so only they are looked at.
    std::optional<std::uint32_t> left;
    std::optional<std::uint32_t> above;
    if (col > 0) {
        for (const auto entry : sheet.cells.row(row, 0, col - 1))
            if (shows_label(sheet.value(row, entry.col))) left = entry.col;
    }
    if (row > 0) {
        for (const auto entry : sheet.cells.iter_range(RangeRef{{0, col}, {row - 1, col}}))
            if (shows_label(sheet.value(entry.pos.row, col))) above = entry.pos.row;
    }
    // Spilled positions nearer than what the stored cells gave, nearest first.
    for (const auto& [anchor, range] : *sheet.spill_ranges) {
        if (range.start.row <= row && row <= range.end.row && range.start.col < col) {
            const std::uint32_t stop = left ? std::max(range.start.col, *left + 1) : range.start.col;
            for (std::uint32_t c = std::min(range.end.col, col - 1) + 1; c-- > stop;)
                if (shows_label(sheet.value(row, c))) {
                    left = c;
                    break;
                }
        }
        if (range.start.col <= col && col <= range.end.col && range.start.row < row) {
            const std::uint32_t stop = above ? std::max(range.start.row, *above + 1) : range.start.row;
            for (std::uint32_t r = std::min(range.end.row, row - 1) + 1; r-- > stop;)
                if (shows_label(sheet.value(r, col))) {
                    above = r;
                    break;
                }
        }
    }
    std::string name = left ? sheet.value(row, *left).as_text().str() : std::string();
    if (above) {
        if (!name.empty()) name += ' ';
        name += sheet.value(*above, col).as_text().view();
    }
    return name;
}

}  // namespace orlith_engine::cmd::solver
