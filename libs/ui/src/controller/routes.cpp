#include <algorithm>
#include <array>
#include <filesystem>

#include "interface_commands.h"
#include "orlith_engine/io/base64.h"
#include "orlith_ui/chart_result.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/clipboard_text.h"
#include "orlith_ui/now_ms.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

using nlohmann::json;

// Commands that change the sheet or the document: an open text-box edit is written back first.
constexpr std::array<std::string_view, 16> ENDS_TEXT_BOX_EDIT = {
    "edit.undo",        "edit.redo",        "sheet.next",     "sheet.previous",
    "sheet.move",       "sheet.hide",       "sheet.unhide",   "sheet.activate",
    "home.insertSheet", "home.deleteSheet", "object.move",    "object.delete",
    "view.newWindow",   "view.hideWindow",  "view.unhideWindow", "window.activate",
};

bool ends_text_box_edit(std::string_view id) {
    return id.starts_with("file.") || std::ranges::find(ENDS_TEXT_BOX_EDIT, id) != ENDS_TEXT_BOX_EDIT.end();
}

// Commands that may make another workbook active: an open cell entry is committed to its own first.
constexpr std::array<std::string_view, 7> SWITCHES_WORKBOOK = {
    "file.new", "file.open", "file.close", "window.activate", "view.newWindow", "view.hideWindow", "view.unhideWindow",
};

std::string title_or_book1(const orlith_engine::Session& session) {
    const auto* doc = session.active_doc();
    return doc != nullptr ? doc->display_title() : std::string("Book1");
}

// "Sales.xlsx" → "Sales"; a leading "." belongs to the stem.
std::string pdf_stem(const orlith_engine::Session& session) {
    const auto* doc = session.active_doc();
    if (doc == nullptr) return "Book1";
    std::filesystem::path title(doc->display_title());
    std::string stem = title.filename().stem().string();
    return stem.empty() ? std::string("Book1") : stem;
}

bool has_path_text(const json& params) {
    if (!params.is_object()) return false;
    auto path = params.find("path");
    return path != params.end() && path->is_string() && !path->get_ref<const std::string&>().empty();
}

void offer_pdf(SheetApp& app, const json& result) {
    if (!result.is_object() || result.contains("path") || !app.services.save_file) return;
    auto base64 = result.find("base64");
    if (base64 == result.end() || !base64->is_string()) return;
    auto bytes = orlith_engine::io::base64_decode(base64->get_ref<const std::string&>());
    if (!bytes) return;
    std::filesystem::path name(title_or_book1(app.session));
    name.replace_extension("pdf");
    app.services.save_file(name.string(), std::move(*bytes));
}

void select_inserted_chart(SheetApp& app, const json& result) {
    if (const auto chart = chart_of(result)) app.selected_object = *chart;
}

}  // namespace

Outcome<json> SheetApp::run_command(std::string_view id, json params) {
    if (on_route) on_route("run_command", id, params);
    if (id == "file.save" || id == "file.saveAs" || id == "file.saveBytes") store_view_state();
    if (std::ranges::find(SWITCHES_WORKBOOK, id) != SWITCHES_WORKBOOK.end() && !commit_edit())
        return orlith_core::fail(message.value_or(Message{}).second);  // the commit's own message
    if (ends_text_box_edit(id)) {
        if (auto committed = commit_text_box_edit(); !committed) return orlith_core::fail(committed.error());
    }
    if (auto answer = controller::run_interface_command(*this, id, params)) return std::move(*answer);
    auto result = session.run(id, std::move(params));
    after_engine();
    if (result) {
        if (id == "file.exportPdf") offer_pdf(*this, result.value());
        if (id == "insert.chart") select_inserted_chart(*this, result.value());
    }
    return result;
}

Outcome<json> SheetApp::run(std::string_view id, json params) {
    auto result = run_command(id, std::move(params));
    if ((id == "edit.cut" || id == "edit.copy") && result) {
        std::optional<std::string> text;
        if (services.clipboard_text) text = services.clipboard_text();
        if (text) {
            std::string plain = with_unix_line_ends(*text);
            text = plain.empty() ? std::nullopt : std::optional(std::move(plain));
        }
        copied_text = text;
        cut_text = id == "edit.cut" ? text : std::nullopt;
    }
    return result;
}

void SheetApp::run_or_alert(std::string_view id, json params) {
    if (id == "file.print") {
        // With a spooler the user picks printer and copies first, on the File view's print page.
        if (services.print_submit) {
            if (commit_edit()) open_backstage(backstage::Page::Print);
        } else if (auto printed = submit_print(std::move(params)); !printed) {
            alert(printed.error());
        }
        return;
    }
    if (id == "file.exportPdf" && !has_path_text(params) && (services.pick_save_path || !services.save_file)) {
        if (!commit_edit()) return;
        if (!params.is_object()) params = json::object();
        const std::string suggested = pdf_stem(session) + ".pdf";
        const auto own = [params, suggested](SheetApp& app) {
            app.open_dialog("fileChooser", {{"mode", "save"},
                                            {"then", "file.exportPdf"},
                                            {"suggested", suggested},
                                            {"extension", "pdf"},
                                            {"params", params}});
        };
        if (!services.pick_save_path) {
            own(*this);
            return;
        }
        const auto write = [params](SheetApp& app, const std::string& chosen) {
            // The chosen path's bytes are kept whole, valid UTF-8 or not.
            std::filesystem::path path(chosen);
            path.replace_extension("pdf");
            json with_path = params;
            with_path["path"] = path.string();
            auto result = app.run_command("file.exportPdf", std::move(with_path));
            if (!result) app.alert(result.error());
            return static_cast<bool>(result);
        };
        ask_system_chooser(*this, [&] { return services.pick_save_path(suggested); }, write, own);
        return;
    }
    if (auto result = run(id, std::move(params)); !result) alert(result.error());
}

void SheetApp::alert(std::string_view text) {
    if (text.find("is not available right now") != std::string_view::npos) {
        toast = Toast{std::string(text), now_ms()};
    } else {
        message = Message{"Plenara Zarara", clean_error(text)};
    }
}

}  // namespace orlith_ui
