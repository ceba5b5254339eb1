#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_core/number_text.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::solver {

namespace {

using nlohmann::json;
using orlith_core::utf8::trim;
using orlith_core::value::shortest_fixed_text;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

constexpr std::string_view SAVED_PREFIX = "solver_";

std::string_view typ_code(Goal goal) {
    switch (goal) {
        case Goal::Max: return "1";
        case Goal::Min: return "2";
        case Goal::Value: return "3";
    }
    return "1";
}

std::string_view rel_code(Rel rel) {
    switch (rel.kind) {
        case Rel::Le: return "1";
        case Rel::Eq: return "2";
        case Rel::Ge: return "3";
        case Rel::Int: return "4";
        case Rel::Bin: return "5";
    }
    return "1";
}

std::string_view eng_code(Method method) {
    switch (method) {
        case Method::Grg: return "1";
        case Method::Simplex: return "2";
        case Method::Evolutionary: return "3";
    }
    return "1";
}

std::string saved_rhs(std::string_view sheet_name, const Constraint& constraint) {
    if (constraint.rel.kind == Rel::Int) return "\"integer\"";
    if (constraint.rel.kind == Rel::Bin) return "\"binary\"";
    if (const auto* number = std::get_if<Rhs::Number>(&constraint.rhs)) return shortest_fixed_text(number->value);
    return ref_text(sheet_name, constraint.rhs_text);
}

// The "solver_" names a sheet's model is read from: its own and the
// workbook's, the first in list order for each name (ASCII case ignored).
class SavedNames {
public:
    SavedNames(const Workbook& wb, std::size_t sheet) {
        for (const DefinedName& defined : wb.names) {
            if (defined.scope && *defined.scope != sheet) continue;
            std::string key = orlith_core::utf8::ascii_lowercase(defined.name);
            if (key.starts_with(SAVED_PREFIX)) formulas_.emplace(std::move(key), &defined.formula);
        }
    }

    // The formula trimmed and without leading "="; `name` is in lower case.
    std::optional<std::string_view> text(const std::string& name) const {
        const auto found = formulas_.find(name);
        if (found == formulas_.end()) return std::nullopt;
        std::string_view text = trim(*found->second);
        while (text.starts_with('=')) text.remove_prefix(1);
        return text;
    }

    std::optional<double> number(const std::string& name) const {
        const auto found = text(name);
        return found ? num_text(*found) : std::nullopt;
    }

private:
    std::unordered_map<std::string, const std::string*> formulas_;
};

// Plan!$B$2:$B$4,Plan!$D$1 → B2:B4,D1; empty pieces are kept.
std::string unanchored_reference(std::string_view stored) {
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = std::min(stored.find(',', from), stored.size());
        for (const char c : split_sheet(trim(stored.substr(from, comma - from))).rest)
            if (c != '$') out.push_back(c);
        if (comma == stored.size()) return out;
        out.push_back(',');
        from = comma + 1;
    }
}

std::optional<std::string> saved_constraint(const SavedNames& names, std::size_t i) {
    const std::string n = std::to_string(i);
    const auto lhs = names.text("solver_lhs" + n);
    const auto rel = names.text("solver_rel" + n);
    if (!lhs || !rel || rel->size() != 1 || rel->front() < '1' || rel->front() > '5') return std::nullopt;
    const std::string left = unanchored_reference(*lhs);
    switch (rel->front()) {
        case '4': return left + " int";
        case '5': return left + " bin";
        default: break;
    }
    const std::string_view op = rel->front() == '1' ? "<=" : rel->front() == '2' ? "=" : ">=";
    std::string right;
    if (const auto rhs = names.text("solver_rhs" + n))
        right = num_text(*rhs) ? std::string(*rhs) : unanchored_reference(*rhs);
    return left + " " + std::string(op) + " " + right;
}

}  // namespace

void save_model(Workbook& wb, const Model& model) {
    const auto* sheet = wb.sheet(model.sheet);
    if (!sheet) return;
    const std::string sheet_name = sheet->name;
    std::erase_if(wb.names, [&](const DefinedName& name) {
        return name.scope == model.sheet &&
               orlith_core::utf8::ascii_lowercase(name.name).starts_with(SAVED_PREFIX);
    });
    const auto add = [&](std::string name, std::string formula) {
        wb.names.push_back(DefinedName{std::move(name), model.sheet, std::move(formula), {}, true});
    };
    add("solver_opt", ref_text(sheet_name, model.objective.a1()));
    add("solver_typ", std::string(typ_code(model.goal)));
    add("solver_val", model.goal == Goal::Value ? shortest_fixed_text(model.target) : "0");
    add("solver_adj", ref_text(sheet_name, model.variables_text));
    for (std::size_t i = 0; i < model.constraints.size(); ++i) {
        const Constraint& constraint = model.constraints[i];
        const std::string n = std::to_string(i + 1);
        add("solver_lhs" + n, ref_text(sheet_name, constraint.lhs_text));
        add("solver_rel" + n, std::string(rel_code(constraint.rel)));
        add("solver_rhs" + n, saved_rhs(sheet_name, constraint));
    }
    add("solver_num", std::to_string(model.constraints.size()));
    add("solver_neg", model.non_negative ? "1" : "2");
    add("solver_eng", std::string(eng_code(model.method)));
    if (model.method == Method::Evolutionary) {
        add("solver_ssz", std::to_string(model.evo.population));
        add("solver_mrt", shortest_fixed_text(model.evo.mutation_rate));
        add("solver_rsd", std::to_string(model.evo.seed));
        add("solver_rbv", model.evo.require_bounds ? "1" : "2");
    }
    add("solver_ver", "3");
}

std::optional<json> saved_model(const Workbook& wb, std::size_t sheet) {
    const SavedNames names(wb, sheet);
    const auto opt = names.text("solver_opt");
    if (!opt) return std::nullopt;
    std::string objective = unanchored_reference(*opt);
    if (objective.empty()) return std::nullopt;

    const auto typ = names.text("solver_typ");
    const std::string_view goal = typ == "3" ? "value" : typ == "2" ? "min" : "max";
    const std::size_t constraint_count = orlith_core::num::saturating_cast<std::size_t>(
        std::clamp(names.number("solver_num").value_or(0), 0.0, double(MAX_CONSTRAINTS)));
    json constraints = json::array();
    for (std::size_t i = 1; i <= constraint_count; ++i)
        if (auto text = saved_constraint(names, i)) constraints.push_back(std::move(*text));
    const auto eng = names.text("solver_eng");
    const std::string_view method = eng == "3" ? "evolutionary" : eng == "2" ? "simplex" : "grg";
    const auto adj = names.text("solver_adj");

    json params{
        {"objective", std::move(objective)},
        {"goal", goal},
        {"value", names.number("solver_val").value_or(0)},
        {"variables", adj ? unanchored_reference(*adj) : std::string()},
        {"constraints", std::move(constraints)},
        {"nonNegative", names.text("solver_neg") != "2"},
        {"method", method},
    };
    const std::pair<const char*, const char*> options[] = {
        {"solver_ssz", "populationSize"}, {"solver_mrt", "mutationRate"}, {"solver_rsd", "randomSeed"}};
    for (const auto& [name, key] : options)
        if (const auto n = names.number(name)) params[key] = *n;
    if (const auto rbv = names.text("solver_rbv")) params["requireBounds"] = *rbv != "2";
    return params;
}

std::optional<json> saved_model_under(const Workbook& wb, const json& params) {
    std::optional<json> saved = saved_model(wb, static_cast<std::size_t>(wb.active_sheet));
    if (saved)
        for (const auto& [key, value] : params.items()) (*saved)[key] = value;
    return saved;
}

}  // namespace orlith_engine::cmd::solver
