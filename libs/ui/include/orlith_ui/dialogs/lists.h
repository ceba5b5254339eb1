#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_formula/input.h"

// What the Macros, Formula Builder and Rules Manager dialogs show, from the data fed to them.
namespace orlith_ui::dialogs::lists {

// The Formula Builder lists no more matches than this.
inline constexpr std::size_t MAX_MATCHES = 300;

struct MacroRow {
    std::string name;  // strong
    std::string note;  // weak, after the name
};

// One entry of "view.macros": its name, or "(unnamed)", and what it is.
MacroRow macro_row(const nlohmann::json& entry);

// The catalogue entries, in order, whose shown name (in `locale`) or description
// holds `query`, ASCII case ignored; every entry for an empty query; at most MAX_MATCHES.
std::vector<const nlohmann::json*> function_matches(std::span<const nlohmann::json> catalogue,
                                                    std::string_view query, orlith_formula::input::FormulaLocale locale);

// A function category as the interface labels it: "MathTrig" is "Math & Trig", "AddIn" "Add-in".
std::string_view category_label(std::string_view category) noexcept;

// The name padded to 18 characters (a longer one kept whole), a blank, the category.
std::string match_caption(std::string_view name, std::string_view category);

// The editor's text once `name` is chosen: joined to a formula being typed, else a new formula.
std::string formula_text(std::optional<std::string_view> editor_text, std::string_view name);

// "{i+1}. {kind}  applies to {ranges}" for one element of the rule listing.
std::string rule_label(std::size_t i, const nlohmann::json& element);

}  // namespace orlith_ui::dialogs::lists
