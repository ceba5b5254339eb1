#include "orlith_ui/dialogs/spelling.h"

#include <utility>

#include "orlith_ui/dialogs/defaults.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::spelling {

using nlohmann::json;

namespace {

constexpr const char* SHOWN_KEY = "shownIssue";

std::string text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::optional<Dialog> open(SheetApp& app, const json&) {
    Dialog dialog = Dialog::custom("spelling", "Spelling", json::object());
    dialog.data = defaults::spelling_data(app.session);
    return dialog;
}

std::optional<std::string> error_of(const json& data) {
    if (!data.is_object()) return std::nullopt;
    const auto error = data.find("error");
    if (error == data.end() || !error->is_string()) return std::nullopt;
    return error->get<std::string>();
}

std::optional<Issue> issue_at(const json& data, std::uint32_t index) {
    if (!data.is_object()) return std::nullopt;
    const auto issues = data.find("issues");
    if (issues == data.end() || !issues->is_array() || index >= issues->size()) return std::nullopt;
    const json& found = (*issues)[index];
    Issue issue{.cell = text_of(found, "cell"), .word = text_of(found, "word"), .suggestions = {}};
    const auto suggestions = found.is_object() ? found.find("suggestions") : found.end();
    if (found.is_object() && suggestions != found.end() && suggestions->is_array())
        for (const json& suggestion : *suggestions)
            if (suggestion.is_string()) issue.suggestions.push_back(suggestion.get<std::string>());
    return issue;
}

std::string pick_of(const json& values) { return text_of(values, "pick"); }

json change_params(const Issue& issue, const std::string& pick) {
    return {{"cell", issue.cell}, {"to", pick}, {"word", issue.word}};
}

json change_all_params(const Issue& issue, const std::string& pick) {
    return {{"all", true}, {"to", pick}, {"word", issue.word}};
}

void show_cell(SheetApp& app, Dialog& dialog, const Issue& issue) {
    const auto shown = dialog.memo.find(SHOWN_KEY);
    if (shown != dialog.memo.end() && *shown == dialog.selected) return;
    dialog.memo[SHOWN_KEY] = dialog.selected;
    (void)app.session.run("selection.set", {{"cell", issue.cell}});
}

}  // namespace orlith_ui::dialogs::spelling
