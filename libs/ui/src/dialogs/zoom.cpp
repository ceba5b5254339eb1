/*
 * Builds the form that asks for a sheet's magnification and turns its answers into the percent
 * passed on to view.zoom. A percent already among the answers wins over the chosen preset.
 */
#include <cmath>

#include "kinds.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

// Falls back to 100 when there is no open document, no active sheet index or no sheet at that
// index.
std::uint16_t active_zoom(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return 100;
    const auto index = doc->wb->active_sheet_index();
    const auto* sheet = index ? doc->wb->sheet(*index) : nullptr;
    return sheet != nullptr ? sheet->zoom : 100;
}

}  // namespace

std::optional<Dialog> open_zoom(SheetApp& app, const json&) {
    std::vector<Field> fields;
    fields.emplace_back(field::Choice{{{"200", "200%"}, {"100", "100%"}, {"75", "75%"}, {"50", "50%"}, {"25", "25%"}},
                                      "preset",
                                      "Magnification"});
    fields.emplace_back(field::Number{"percent", "Custom (%):"});
    return Dialog::form("zoom", "Zoom", "view.zoom", std::move(fields), {{"percent", active_zoom(app)}});
}

void zoom_params(json& params) {
    const auto preset = params.find("preset");
    if (preset == params.end() || !preset->is_string() || params.contains("percent")) return;
    const double percent = number_from_text(preset->get_ref<const std::string&>()).value_or(100.0);
    // JSON has no infinity or NaN, so a non-finite percent goes on as null. A preset that does not
    // parse has already become 100.
    params["percent"] = std::isfinite(percent) ? json(percent) : json(nullptr);
}

}  // namespace orlith_ui::dialogs
