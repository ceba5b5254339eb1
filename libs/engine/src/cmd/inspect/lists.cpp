#include <string>
#include <string_view>

#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_engine/stats.h"

namespace orlith_engine::cmd::inspect {

using nlohmann::json;

namespace {

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

json labels_newest_first(const std::vector<HistoryEntry>& stack) {
    json out = json::array();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) out.push_back(it->label);
    return out;
}

}  // namespace

QueryResult list_commands(Session& session, const json& params) {
    const std::optional<std::string_view> search = str_param(params, "search");
    const std::string needle = search ? ascii_lower(*search) : std::string();
    json out = json::array();
    for (const CommandInfo& info : session.commands()) {
        if (!needle.empty() && ascii_lower(info.id).find(needle) == std::string::npos &&
            ascii_lower(info.label).find(needle) == std::string::npos)
            continue;
        out.push_back(info.serialize());
    }
    return out;
}

QueryResult history(Session& session, const json&) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    return json{{"redo", labels_newest_first((*doc)->redo)}, {"undo", labels_newest_first((*doc)->undo)}};
}

QueryResult sel_stats(Session& session, const json&) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const auto* sheet = wb.active_sheet < wb.sheets.size() ? wb.sheet(wb.active_sheet) : nullptr;
    if (!sheet) return EngineError(EngineError::NoWorkbook{});
    return display::stats(*sheet, (*doc)->sel.ranges).serialize();
}

}  // namespace orlith_engine::cmd::inspect
