#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/view.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::view {

orlith_core::Result<nlohmann::json, EngineError> zoom(Session& session, const nlohmann::json& params) {
    const auto percent = f64_param(params, "percent");
    // Checked before the document, so an agent learns the parameter first.
    if (!percent || std::isnan(*percent)) return bad("view.zoom", "missing `percent`");
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    DocState& state = **doc;
    const auto stored = static_cast<std::uint16_t>(std::clamp(*percent, 10.0, 400.0));
    const bool was_saved = state.wb.ptr_eq(state.saved);
    auto& book = state.wb.make_mut();
    if (auto* sheet = book.sheet_mut(static_cast<std::size_t>(book.active_sheet))) sheet->zoom = stored;
    // A zoom alone never marks a saved document as edited.
    if (was_saved) state.saved = state.wb;
    return nlohmann::json{{"zoom", stored}};
}

}  // namespace orlith_engine::cmd::view
