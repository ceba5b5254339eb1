#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "orlith_ui/editor/edit_state.h"
#include "orlith_model/sheet/workbook.h"

// The function catalogue as the interface reads it: built once per process on
// first use (interface thread) and only read afterwards.
namespace orlith_ui::formula_bar {

// The catalogue entry whose "name" equals `name` ignoring ASCII letter case, or null.
const nlohmann::json* function_info(std::string_view name);
// That entry's "signature" and "description" when they are texts.
std::optional<std::string_view> function_signature(std::string_view name);
std::optional<std::string_view> function_description(std::string_view name);
// The canonical names of the catalogue, in its order.
std::span<const std::string> function_names();

// Rebuilds the entry's function suggestions from the names in its locale's
// spelling; `workbook` (null when none is open) keeps names its defined names
// or tables use canonical.
void offer_functions(editor::EditState& edit, const orlith_model::workbook::Workbook* workbook);

}  // namespace orlith_ui::formula_bar
