#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace orlith::control_server {

// The reply line for what the interface answered: an object gets the
// request's id, anything else goes out as it is. Keys in byte order at every
// depth, numbers as the engine writes them, a line feed at the end.
std::string reply_line(nlohmann::json reply, const nlohmann::json& id);
// The line of a reply that carries no id: to no request, or to one not yet authenticated.
std::string bare_line(const nlohmann::json& reply);

// The reply to a line over the size limit.
nlohmann::json too_large();
// The reply when the interface did not answer in time or dropped the request.
nlohmann::json timed_out();
// The reply to a request before "auth", or to no request in time.
nlohmann::json authentication_required();
// The reply to an "auth" with a token that is not the server's.
nlohmann::json wrong_token();
// The reply to an "auth" while failed logins are over their rate.
nlohmann::json too_many_failed_logins();
// The reply to a connection over the limit of open ones.
nlohmann::json too_many_connections();

}  // namespace orlith::control_server
