#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_engine/ui_request.h"
#include "orlith_model/doc/style_merge.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_model::style::Style;

// The patch as given, with a top-level "numFmt" (the spelling the row's
// summary shows) read as "num_fmt" when that key is absent.
json style_patch(const json& given) {
    json patch = given;
    if (patch.is_object() && patch.contains("numFmt") && !patch.contains("num_fmt")) {
        patch["num_fmt"] = patch["numFmt"];
        patch.erase("numFmt");
    }
    return patch;
}

}  // namespace

// Walks with its own stack: a patch nested deeper than the call stack allows
// still merges.
json merge_json(json base, const json& patch) {
    if (!base.is_object() || !patch.is_object()) return patch;
    std::vector<std::pair<json*, const json*>> todo{{&base, &patch}};
    while (!todo.empty()) {
        const auto [target, part] = todo.back();
        todo.pop_back();
        for (const auto& item : part->items()) {
            json& slot = (*target)[item.key()];
            if (slot.is_object() && item.value().is_object())
                todo.emplace_back(&slot, &item.value());
            else
                slot = item.value();
        }
    }
    return base;
}

CommandResult format_cells(Session& session, const json& params) {
    if (!params.is_object() || !params.contains("style")) {
        session.requests.emplace_back(UiRequest::OpenDialog{"formatCells", json::object()});
        return json();
    }
    const json patch = style_patch(params.at("style"));

    // Tagged colours ({"Rgb": n}, {"Theme": [i, t]}) must replace each other
    // whole, so styles are patched by the style merge rather than merge_json.
    const auto active = active_style(session);
    if (!active) return active.error();
    if (auto checked = orlith_model::style::merge_partial_style(*active, patch); !checked)
        return bad("home.formatCells", checked.error());

    return apply_style(session, params, [&patch](Style& target) {
        if (auto merged = orlith_model::style::merge_partial_style(target, patch)) target = std::move(merged).value();
    });
}

}  // namespace orlith_engine::cmd::format
