/*
 * Sets or removes a sheet's background, which is kept as an ordinary picture recognized by its
 * alternative text alone.
 */
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/view.h"
#include "orlith_engine/session.h"

#include "cmd/params_copy.h"

namespace orlith_engine::cmd::view {
namespace {

using nlohmann::json;

// The one mark of a sheet background: an ordinary picture with this alternative text.
constexpr std::string_view BACKGROUND_ALT = "Sheet background";

CommandResult clear_background(Session& session) {
    return edit_txn(session, [](Ctx& ctx) -> CommandResult {
        const auto sheet = ctx.sheet_mut(static_cast<std::size_t>(ctx.wb.active_sheet));
        if (!sheet) return sheet.error();
        // Removes every match, so several backgrounds go in one edit; with none present nothing is
        // erased.
        std::erase_if((*sheet)->images, [](const auto& image) { return image.alt == BACKGROUND_ALT; });
        return json();
    });
}

}  // namespace

CommandResult background(Session& session, const json& params) {
    if (params.is_object()) {
        const auto clear = params.find("clear");
        // Only a true boolean clears; `false` or the string "true" goes on to the insert below.
        if (clear != params.end() && clear->is_boolean() && clear->get<bool>()) return clear_background(session);
    }
    json given = params_copy(params);
    // Overrides any `alt` the caller gave, since clearing finds the picture by this text.
    given["alt"] = BACKGROUND_ALT;
    given["at"] = "A1";
    return session.execute("insert.picture", std::move(given));
}

}  // namespace orlith_engine::cmd::view
