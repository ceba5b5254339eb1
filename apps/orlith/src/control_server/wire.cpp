#include "control_server/wire.h"

#include "orlith_engine/json_text.h"

namespace orlith::control_server {

using nlohmann::json;

std::string reply_line(json reply, const json& id) {
    if (reply.is_object()) reply["id"] = id;
    return bare_line(reply);
}

std::string bare_line(const json& reply) { return orlith_engine::json_text(reply) + '\n'; }

json too_large() { return {{"ok", false}, {"error", "request too large"}}; }

json timed_out() { return {{"ok", false}, {"error", "timed out waiting for the UI (is the window minimised?)"}}; }

json authentication_required() { return {{"ok", false}, {"error", "authentication required"}}; }

json wrong_token() { return {{"ok", false}, {"error", "wrong token"}}; }

json too_many_failed_logins() { return {{"ok", false}, {"error", "too many failed logins, try again shortly"}}; }

json too_many_connections() { return {{"ok", false}, {"error", "too many connections"}}; }

}  // namespace orlith::control_server
