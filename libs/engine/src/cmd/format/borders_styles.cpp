/*
 * Adds two formatting commands: one draws borders by edge name, the other saves a cell's look as a
 * named style. The border command only translates its edge into a preset and hands the work to
 * "home.borders", so no border is written here. The style command first reads the workbook and
 * copies the source cell's style, then changes the style list inside one edit transaction.
 */
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

#include "cmd/params_copy.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;

struct EdgePreset {
    std::string_view edge;
    std::string_view preset;
};

// Compared exactly; every other edge draws the whole grid.
constexpr EdgePreset EDGE_PRESETS[] = {
    {"top", "top"}, {"bottom", "bottom"}, {"left", "left"}, {"right", "right"}, {"outline", "outside"},
};

std::string_view preset_for(const json& params) {
    const auto edge = str_param(params, "edge");
    if (!edge) return "all";
    const auto found = std::find_if(std::begin(EDGE_PRESETS), std::end(EDGE_PRESETS),
                                    [&](const EdgePreset& entry) { return entry.edge == *edge; });
    return found == std::end(EDGE_PRESETS) ? "all" : found->preset;
}

}  // namespace

CommandResult draw_border(Session& session, const json& params) {
    json given = params_copy(params);
    // Overwrites any preset the caller sent, so the edge decides; "outline" becomes "outside"
    // here.
    given["preset"] = preset_for(params);
    return session.execute("home.borders", std::move(given));
}

CommandResult new_cell_style(Session& session, const json& params) {
    const auto name = str_param(params, "name");
    if (!name) return bad("home.newCellStyle", "missing `name`");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& book = *(*doc)->wb;
    const auto index = static_cast<std::size_t>(book.active_sheet);
    const auto from = cell_param_on(session, params, "fromCell", index);
    if (!from) return from.error();
    const orlith_model::sheet::Sheet* sheet = book.sheet(index);
    if (!sheet) return EngineError(EngineError::Message{"no such sheet"});
    // When "fromCell" is absent, the active cell of the selection supplies the style.
    const orlith_core::addr::CellRef at = from->value_or((*doc)->sel.active);
    const orlith_model::style::Style style = book.styles.get(sheet->style_id(at.row, at.col));

    std::string kept(*name);
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto& named = ctx.wb.cell_styles;
        // Removing first keeps one entry per name: saving "total" drops a stored "TOTAL", and the
        // new style goes to the end of the list.
        std::erase_if(named,
                      [&](const auto& entry) { return orlith_core::utf8::eq_ignore_ascii_case(entry.first, kept); });
        named.emplace_back(kept, style);
        return json{{"name", kept}};
    });
}

}  // namespace orlith_engine::cmd::format
