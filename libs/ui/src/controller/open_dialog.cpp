#include <filesystem>

#include "orlith_engine/io/base64.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

using nlohmann::json;

std::string suggested_name(const orlith_engine::Session& session) {
    const auto* doc = session.active_doc();
    return doc != nullptr ? doc->display_title() : std::string("Book1");
}

bool save_workbook_to(SheetApp& app, const std::string& chosen) {
    std::string path = chosen;
    if (!std::filesystem::path(path).has_extension()) path += ".xlsx";
    auto saved = app.run("file.save", {{"path", path}});
    if (!saved) app.alert(saved.error());
    return static_cast<bool>(saved);
}

void save_as(SheetApp& app) {
    std::string suggested = suggested_name(app.session);
    const auto own = [suggested](SheetApp& asking) {
        asking.dialog = dialogs::Dialog::open(asking, "fileChooser",
                                              {{"mode", "save"}, {"then", "file.save"}, {"suggested", suggested}});
    };
    if (app.services.pick_save_path) {
        ask_system_chooser(app, [&] { return app.services.pick_save_path(suggested); }, save_workbook_to, own);
        return;
    }
    if (!app.services.save_file) {
        own(app);
        return;
    }
    // Failures on this road have nowhere to show but the host's own save.
    auto saved = app.run_command("file.saveBytes", {{"format", "xlsx"}});
    if (!saved || !saved.value().is_object()) return;
    const json& result = saved.value();
    auto base64 = result.find("base64");
    if (base64 == result.end() || !base64->is_string()) return;
    auto bytes = orlith_engine::io::base64_decode(base64->get_ref<const std::string&>());
    if (!bytes) return;
    auto name = result.find("name");
    std::string file = name != result.end() && name->is_string() ? name->get<std::string>() : "Book.xlsx";
    app.services.save_file(file, std::move(*bytes));
}

backstage::Page page_of(const json& argument) {
    if (argument.is_object()) {
        auto page = argument.find("page");
        if (page != argument.end() && page->is_string())
            return backstage::Page::parse(page->get_ref<const std::string&>()).value_or(backstage::Page::Home);
    }
    return backstage::Page::Home;
}

}  // namespace

void SheetApp::open_dialog(std::string_view id, const json& argument) {
    if (on_route) on_route("open_dialog", id, argument);
    if (auto committed = commit_text_box_edit(); !committed) {
        message = Message{"Text Box", clean_error(committed.error())};
        return;
    }
    if (id == "open") {
        const auto own = [](SheetApp& app) {
            app.dialog = dialogs::Dialog::open(app, "fileChooser", {{"mode", "open"}, {"then", "open"}});
        };
        const auto open_chosen = [](SheetApp& app, const std::string& path) {
            app.open_path(path);
            return true;
        };
        if (services.request_open) {
            services.request_open();
        } else if (services.pick_workbook) {
            ask_system_chooser(*this, services.pick_workbook, open_chosen, own, ChosenFor::Window);
        } else {
            own(*this);
        }
    } else if (id == "saveAs") {
        save_as(*this);
    } else if (id == "options") {
        open_backstage(backstage::Page::Options);
    } else if (id == "backstage") {
        open_backstage(page_of(argument));
    } else {
        dialog = dialogs::Dialog::open(*this, id, argument);
    }
}

void SheetApp::open_backstage(backstage::Page page) {
    if (!commit_edit()) return;
    if (backstage) {
        backstage->page = page;
    } else {
        backstage = backstage::Backstage::make(page);
    }
}

}  // namespace orlith_ui
