#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/file.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::file {
namespace {

using nlohmann::json;
using orlith_model::workbook::CalcMode;
using orlith_model::workbook::DocProps;

constexpr std::array<std::pair<std::string_view, std::string DocProps::*>, 6> PROPS{{
    {"title", &DocProps::title},
    {"subject", &DocProps::subject},
    {"author", &DocProps::author},
    {"company", &DocProps::company},
    {"keywords", &DocProps::keywords},
    {"description", &DocProps::description},
}};

std::string_view mode_name(CalcMode mode) {
    switch (mode) {
        case CalcMode::Automatic: return "automatic";
        case CalcMode::AutomaticExceptTables: return "automaticExceptTables";
        case CalcMode::Manual: return "manual";
    }
    return "automatic";
}

}  // namespace

Reply properties(Session& session, const json& params) {
    return edit_txn(session, [&](Ctx& ctx) -> Reply {
        json out = json::object();
        for (const auto& [key, field] : PROPS) {
            if (const auto text = str_param(params, key)) ctx.wb.props.*field = std::string(*text);
            out[std::string(key)] = ctx.wb.props.*field;
        }
        return out;
    });
}

Reply options(Session& session, const json&) {
    session.requests.emplace_back(UiRequest::OpenDialog{"options", json::object()});
    const DocState* doc = session.active_doc();
    if (!doc) return json{{"calculation", nullptr}};
    const auto& calc = doc->wb->calc;
    return json{{"calculation",
                 {{"iterative", calc.iterative},
                  {"maxChange", std::isfinite(calc.max_change) ? json(calc.max_change) : json(nullptr)},
                  {"maxIterations", calc.max_iterations},
                  {"mode", mode_name(calc.mode)}}}};
}

}  // namespace orlith_engine::cmd::file
