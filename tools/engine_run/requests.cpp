#include "requests.h"

#include <string>
#include <type_traits>
#include <variant>

#include "orlith_engine/cmd/table.h"
#include "orlith_engine/reply.h"
#include "orlith_engine/request_line.h"

namespace engine_run {
namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::err;
using orlith_engine::ok;
using orlith_engine::wrap;

const std::string* text_param(const json& params, const char* key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it != params.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

json run_command(Session& session, const json& params) {
    const std::string* id = text_param(params, "command");
    if (!id) id = text_param(params, "id");
    if (!id) return err("missing `command`");
    const auto inner = params.find("params");
    json command_params = inner != params.end() && !inner->is_null() ? *inner : json::object();
    return wrap(session.run(*id, std::move(command_params)));
}

json journal(const Session& session) {
    json entries = json::array();
    for (const auto& [command, params] : session.journal)
        entries.push_back({{"command", command}, {"params", *params}});
    return ok(std::move(entries));
}

// The interface requests queued since the last call, oldest first; the queue is emptied.
json take_requests(Session& session) {
    json out = json::array();
    for (const orlith_engine::UiRequest& request : session.requests) {
        std::visit(
            [&](const auto& r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, orlith_engine::UiRequest::OpenDialog>) {
                    out.push_back({{"dialog", r.kind}, {"params", r.params}});
                } else if constexpr (std::is_same_v<R, orlith_engine::UiRequest::OpenLink>) {
                    out.push_back({{"link", r.target}});
                } else if constexpr (std::is_same_v<R, orlith_engine::UiRequest::ShowMessage>) {
                    out.push_back({{"message", r.text}});
                } else if constexpr (std::is_same_v<R, orlith_engine::UiRequest::ShowNotice>) {
                    out.push_back({{"notice", r.text}});
                } else {
                    out.push_back({{"beginEdit", r.text ? json(*r.text) : json(nullptr)}});
                }
            },
            request);
    }
    session.requests.clear();
    return ok(std::move(out));
}

json handle(Session& session, const std::string& method, json params) {
    if (method == "command" || method == "engine.execute") return run_command(session, params);
    if (method == "engine.journal") return journal(session);
    if (method == "engine.requests") return take_requests(session);
    // The inspection methods are the engine commands of the same names.
    if (orlith_engine::cmd::find_command(method) || method == "cell.get" || method == "sheet.read" ||
        method == "selection.stats" || method == "document.inspect")
        return wrap(session.run(method, std::move(params)));
    return err("unknown method `" + method + "`");
}

}  // namespace

json reply_to(Session& session, std::string_view line) {
    auto request = orlith_engine::read_request(line);
    if (!request) return request.error();
    json reply = handle(session, request->method, std::move(request->params));
    reply["id"] = std::move(request->id);
    return reply;
}

}  // namespace engine_run
