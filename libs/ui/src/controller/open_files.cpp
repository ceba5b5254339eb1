#include <algorithm>

#include "orlith_ui/clean_error.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/controller/notices.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "password_needed.h"

namespace orlith_ui {

namespace {

using nlohmann::json;

constexpr std::size_t RECENT_LIMIT = 20;

// Only a workbook whose macros were kept is told they survive a save: warnings that
// macros were dropped or skipped go in the ordinary notice.
bool macros_kept(const std::string& warning) { return warning == orlith_xlsx::read::MACROS_KEPT_WARNING; }

}  // namespace

// Opens it or asks for its password; why it failed otherwise.
std::optional<std::string> SheetApp::open_one(std::string_view path) {
    auto opened = run("file.open", {{"path", std::string(path)}});
    std::optional<std::string> failure;
    if (opened) {
        after_open(path, opened.value());
    } else if (opened.error().find(controller::PASSWORD_NEEDED) != std::string::npos) {
        open_dialog("openPassword", {{"path", std::string(path)}});
    } else {
        failure = clean_error(opened.error());
    }
    after_engine();
    return failure;
}

void SheetApp::open_path(std::string_view path) {
    if (auto failure = open_one(path)) message = Message{"Plenara Zarara", std::move(*failure)};
}

void SheetApp::open_from_outside(const std::vector<std::string>& paths, const std::vector<std::string>& refused) {
    auto& outside = outside_files;
    for (const auto& path : paths)
        if (!path.empty()) outside.waiting.push_back(path);
    for (const auto& uri : refused) outside.failures.push_back(ONLY_LOCAL_FILES + uri);
}

void SheetApp::outside_files_step() {
    auto& outside = outside_files;
    const auto held = [&] { return dialog.has_value() || message.has_value() || system_chooser.has_value(); };
    while (!outside.waiting.empty()) {
        // An entry being typed lands in its own workbook before another becomes active.
        if (held() || !commit_edit()) return;
        const std::string path = std::move(outside.waiting.front());
        outside.waiting.pop_front();
        if (auto failure = open_one(path)) outside.failures.push_back(std::move(*failure));
    }
    if (outside.failures.empty() || held()) return;
    // One message for all, a paragraph each.
    std::string text;
    for (const auto& failure : outside.failures) text += (text.empty() ? "" : "\n\n") + failure;
    outside.failures.clear();
    message = Message{"Plenara Zarara", std::move(text)};
}

void SheetApp::after_open(std::optional<std::string_view> path, const json& result) {
    backstage.reset();
    if (path) {
        auto& recent = state.recent;
        std::erase(recent, *path);
        recent.insert(recent.begin(), std::string(*path));
        if (recent.size() > RECENT_LIMIT) recent.resize(RECENT_LIMIT);
    }
    show_open_warnings(result);
}

void SheetApp::show_open_warnings(const json& result) {
    std::vector<const std::string*> texts;
    if (result.is_object()) {
        auto warnings = result.find("warnings");
        if (warnings != result.end() && warnings->is_array())
            for (const auto& item : *warnings)
                if (item.is_string()) texts.push_back(&item.get_ref<const std::string&>());
    }
    if (texts.empty()) {
        notice.reset();
    } else if (std::any_of(texts.begin(), texts.end(), [](const std::string* t) { return macros_kept(*t); })) {
        notice = controller::kept_macros_notice();
    } else {
        notice = controller::import_notice(texts);
    }
}

}  // namespace orlith_ui
