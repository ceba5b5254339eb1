#include "orlith_ui/control/handle.h"

#include <string>
#include <utility>

#include "orlith_engine/cmd/table.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/control/command_list.h"
#include "orlith_ui/control/inspect.h"
#include "orlith_ui/control/params.h"
#include "orlith_ui/control/reply.h"
#include "orlith_ui/control/synthetic_input.h"
#include "orlith_ui/control/ui_methods.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::control {
namespace {

using nlohmann::json;

json run_command(SheetApp& app, const json& params) {
    const std::string* id = text_param(params, "command");
    if (id == nullptr) id = text_param(params, "id");
    if (id == nullptr) return err("missing `command`");
    const auto inner = params.find("params");
    json command_params = inner != params.end() && !inner->is_null() ? *inner : json::object();
    return wrap(app.run(*id, std::move(command_params)));
}

json engine_commands(const SheetApp& app, const json& params) {
    json list = command_list(app.session);
    if (const std::string* search = text_param(params, "search")) return ok(filter_commands(list, *search));
    return ok(std::move(list));
}

json engine_journal(const SheetApp& app) {
    json entries = json::array();
    for (const auto& [command, recorded] : app.session.journal)
        entries.push_back({{"command", command}, {"params", *recorded}});
    return ok(std::move(entries));
}

json app_open(SheetApp& app, const json& params) {
    const std::string* path = text_param(params, "path");
    if (path == nullptr) return err("missing `path`");
    const std::string* password = text_param(params, "password");
    auto opened = app.run("file.open", {{"path", *path}, {"password", password ? json(*password) : json(nullptr)}});
    if (opened) app.after_open(*path, opened.value());
    app.after_engine();
    const auto message = std::exchange(app.message, std::nullopt);
    if (!opened) return err(clean_error(opened.error()));
    // The document is open, but what the box said is the answer.
    if (message) return err(message->second);
    const auto* doc = app.session.active_doc();
    return ok({{"title", doc != nullptr ? json(doc->display_title()) : json(nullptr)}});
}

json app_save(SheetApp& app, const json& params) {
    const std::string* path = text_param(params, "path");
    return wrap(app.run("file.save", {{"path", path ? json(*path) : json(nullptr)}}));
}

json app_quit(gui::Context& ctx) {
    ctx.send_viewport_cmd(gui::viewport::Close{});
    return ok(nullptr);
}

json dispatch(SheetApp& app, gui::Context& ctx, std::string_view method, const json& params) {
    if (method == "command" || method == "engine.execute" || method == "ui.menu.invoke")
        return run_command(app, params);
    if (method == "engine.commands") return engine_commands(app, params);
    if (method == "engine.journal") return engine_journal(app);
    // Inspection goes straight to the engine, past the controller's handling of commands.
    if (method == "cell.get" || method == "sheet.read" || method == "selection.stats" || method == "document.inspect")
        return wrap(app.session.run(method, params));
    if (method == "app.open") return app_open(app, params);
    if (method == "app.save") return app_save(app, params);
    if (method == "app.quit") return app_quit(ctx);
    if (method == "ui.inspect") return ok(inspect(app, ctx));
    if (auto reply = ui_method(app, ctx, method, params)) return std::move(*reply);
    if (auto reply = input_method(app, method, params)) return std::move(*reply);
    if (orlith_engine::cmd::find_command(method) != nullptr) return wrap(app.run(method, params));
    return err("unknown method `" + std::string(method) + "`");
}

// A request refused for a missing parameter changed nothing worth a frame.
bool refused_for_a_parameter(const json& reply) {
    const auto error = reply.find("error");
    return error != reply.end() && (*error == "missing `command`" || *error == "missing `path`");
}

}  // namespace

Outcome handle(SheetApp& app, gui::Context& ctx, std::string_view method, const json& params) {
    if (method == "ui.screenshot") {
        const std::string* path = text_param(params, "path");
        return DeferredShot{path ? std::optional<std::string>(*path) : std::nullopt};
    }
    json reply = dispatch(app, ctx, method, params);
    if (!refused_for_a_parameter(reply)) ctx.request_repaint();
    return reply;
}

}  // namespace orlith_ui::control
