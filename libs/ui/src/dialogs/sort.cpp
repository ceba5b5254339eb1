#include "orlith_ui/dialogs/sort.h"

#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::sort_levels {

using nlohmann::json;

namespace {

const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

}  // namespace

std::optional<Dialog> open(SheetApp&, const json&) {
    return Dialog::custom("sort", "Sort",
                          {{"header", true}, {"levels", json::array({{{"column", "A"}, {"order", "asc"}}})}});
}

bool header(const json& values) {
    const json* flag = member(values, "header");
    return flag == nullptr || !flag->is_boolean() || flag->get<bool>();
}

json levels(const json& values) {
    const json* list = member(values, "levels");
    if (list == nullptr || !list->is_array()) return json::array();
    json copy = *list;
    // An agent's stray element becomes a default level rather than a row that cannot hold keys.
    for (json& level : copy)
        if (!level.is_object()) level = json::object();
    return copy;
}

std::string column(const json& level) {
    const json* text = member(level, "column");
    return text != nullptr && text->is_string() ? text->get<std::string>() : "A";
}

std::string by(const json& level) {
    const json* text = member(level, "by");
    return text != nullptr && text->is_string() ? text->get<std::string>() : "values";
}

std::string_view by_face(std::string_view by) {
    if (by == "cellColor") return "Cell Color";
    if (by == "fontColor") return "Font Color";
    return "Cell Values";
}

bool descending(const json& level) {
    const json* order = member(level, "order");
    return order != nullptr && *order == "desc";
}

void remove(json& levels, std::size_t index) {
    if (levels.size() > 1 && index < levels.size()) levels.erase(index);
}

void add(json& levels) { levels.push_back({{"column", "B"}, {"order", "asc"}}); }

json params(bool header, const json& levels) { return {{"header", header}, {"keys", levels}}; }

}  // namespace orlith_ui::dialogs::sort_levels
