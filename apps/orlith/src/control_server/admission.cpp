#include "control_server/admission.h"

#include <openssl/crypto.h>

#include <exception>

#include <nlohmann/json.hpp>

#include "control_server/wire.h"
#include "orlith_engine/request_line.h"
#include "startup/identity.h"

namespace orlith::control_server {

using nlohmann::json;

bool token_matches(std::string_view given, std::string_view token) noexcept {
    // The token's length is no secret: the generated one always has 64 digits.
    return given.size() == token.size() && CRYPTO_memcmp(given.data(), token.data(), token.size()) == 0;
}

Admission admit(std::string_view first_line, std::string_view token, LoginBudget& failures,
                LoginBudget::Clock::time_point now) noexcept {
    try {
        const auto opening = first_line.find_first_not_of(" \t\r");
        if (opening == std::string_view::npos || first_line[opening] != '{') return {};
        auto request = orlith_engine::read_request(first_line);
        if (!request) return {};
        if (request->method != "auth") return {false, bare_line(authentication_required())};
        const json& params = request->params;
        const auto given = params.is_object() ? params.find("token") : params.end();
        if (given == params.end() || !given->is_string() ||
            !token_matches(given->get_ref<const std::string&>(), token)) {
            if (!failures.allows(now)) return {false, bare_line(wrong_token()), true};
            failures.spend();
            return {false, bare_line(wrong_token())};
        }
        return {true, reply_line({{"ok", true}, {"result", {{"version", VERSION}}}}, request->id)};
    } catch (const std::exception&) {
        // Out of memory, or an id the writer refuses: nothing is owed before authentication.
        return {};
    }
}

}  // namespace orlith::control_server
