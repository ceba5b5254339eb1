#include <string>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/view.h"
#include "orlith_engine/session.h"

#include "cmd/params_copy.h"

namespace orlith_engine::cmd::view {
namespace {

using nlohmann::json;

json member_or_null(const json& params, const char* key) {
    if (!params.is_object()) return nullptr;
    const auto found = params.find(key);
    return found == params.end() ? json() : *found;
}

}  // namespace

CommandResult theme_colors(Session& session, const json& params) {
    if (params.is_object() && params.contains("name")) return session.execute("pageLayout.theme", params);
    const auto doc = session.doc();
    if (!doc) return doc.error();
    json given = params_copy(params);
    given["name"] = (*doc)->wb->theme.name.str();
    return session.execute("pageLayout.theme", std::move(given));
}

// The current name and twelve colours go along, so only the fonts can change.
CommandResult theme_fonts(Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& theme = (*doc)->wb->theme;
    json colors = json::array();
    for (const std::uint32_t color : theme.colors) colors.push_back(fmt::format("#{:06X}", color));
    json given = json::object();
    given["name"] = theme.name.str();
    given["colors"] = std::move(colors);
    given["majorFont"] = member_or_null(params, "major");
    given["minorFont"] = member_or_null(params, "minor");
    return session.execute("pageLayout.theme", std::move(given));
}

}  // namespace orlith_engine::cmd::view
