#include <algorithm>

#include "orlith_ui/clean_error.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/controller/notices.h"
#include "password_needed.h"

namespace orlith_ui {

namespace {

using nlohmann::json;

constexpr std::size_t RECENT_LIMIT = 20;

bool about_macros(const std::string& warning) {
    std::string lower = warning;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower.find("macro") != std::string::npos || warning.find("VBA") != std::string::npos;
}

}  // namespace

void SheetApp::open_path(std::string_view path) {
    auto opened = run("file.open", {{"path", std::string(path)}});
    if (opened) {
        after_open(path, opened.value());
    } else if (opened.error().find(controller::PASSWORD_NEEDED) != std::string::npos) {
        open_dialog("openPassword", {{"path", std::string(path)}});
    } else {
        message = Message{"Plenara Zarara", clean_error(opened.error())};
    }
    after_engine();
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
    } else if (std::any_of(texts.begin(), texts.end(), [](const std::string* t) { return about_macros(*t); })) {
        notice = controller::kept_macros_notice();
    } else {
        notice = controller::import_notice(texts);
    }
}

}  // namespace orlith_ui
