#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/view.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::view {
namespace {

using nlohmann::json;

bool is_hidden(const Session& session, std::uint64_t uid) {
    return std::find(session.hidden_windows.begin(), session.hidden_windows.end(), uid) !=
           session.hidden_windows.end();
}

}  // namespace

CommandResult new_window(Session& session, const json&) {
    const auto doc = session.doc_mut();
    if (!doc) return doc.error();
    const DocState& source = **doc;
    // The workbook copy shares its sheets until either window writes.
    DocState window =
        DocState::make(*source.wb, source.path, source.display_title() + ":2", session.calc_moment);
    window.sel = source.sel;
    window.kind = source.kind;
    window.script_trust = source.script_trust;  // one workbook, one answer
    session.docs.push_back(std::move(window));
    session.active = session.docs.size() - 1;
    return json{{"index", session.active}};
}

CommandResult hide_window(Session& session, const json&) {
    const auto doc = session.doc_mut();
    if (!doc) return doc.error();
    session.hidden_windows.push_back((*doc)->uid);
    const auto shown = std::find_if(session.docs.begin(), session.docs.end(),
                                    [&session](const DocState& state) { return !is_hidden(session, state.uid); });
    session.active = shown == session.docs.end() ? 0 : static_cast<std::size_t>(shown - session.docs.begin());
    return json();
}

CommandResult unhide_window(Session& session, const json& params) {
    std::optional<std::uint64_t> uid;
    if (const auto index = u32_param(params, "index")) {
        if (*index < session.docs.size()) uid = session.docs[*index].uid;
    } else if (!session.hidden_windows.empty()) {
        uid = session.hidden_windows.back();
    }
    if (!uid) return json();
    std::erase(session.hidden_windows, *uid);
    const auto found = std::find_if(session.docs.begin(), session.docs.end(),
                                    [&uid](const DocState& state) { return state.uid == *uid; });
    if (found != session.docs.end()) session.active = static_cast<std::size_t>(found - session.docs.begin());
    return json();
}

CommandResult switch_windows(Session& session, const json&) {
    json windows = json::array();
    for (std::size_t i = 0; i < session.docs.size(); ++i) {
        const DocState& state = session.docs[i];
        windows.push_back(json{{"active", i == session.active},
                               {"hidden", is_hidden(session, state.uid)},
                               {"index", i},
                               {"title", state.display_title()}});
    }
    return windows;
}

}  // namespace orlith_engine::cmd::view
