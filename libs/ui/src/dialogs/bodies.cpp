#include "bodies.h"

#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "orlith_ui/dialogs/format_cells.h"
#include "orlith_ui/dialogs/sort.h"

namespace orlith_ui::dialogs {

namespace {

constexpr std::pair<std::string_view, Body> BODIES[] = {
    {"about", about::body},
    {"agents", about::agents_body},
    {"commandSearch", command_search::body},
    {"dataValidation", validation::body},
    {"find", find::body},
    {"formatCells", format_cells},
    {"goTo", go_to::body},
    {"insertFunction", list_dialogs::insert_function_body},
    {"macros", list_dialogs::macros_body},
    {"manageRules", list_dialogs::manage_rules_body},
    {"sort", sort},
};

}  // namespace

void fit_height() { ImGui::SetWindowSize(ImVec2(ImGui::GetWindowWidth(), 0)); }

Body body_of(std::string_view kind) {
    const auto* found = std::ranges::find(BODIES, kind, &std::pair<std::string_view, Body>::first);
    return found != std::end(BODIES) ? found->second : nullptr;
}

}  // namespace orlith_ui::dialogs
