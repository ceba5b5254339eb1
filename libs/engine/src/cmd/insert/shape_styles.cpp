/*
 * Changes the look of a shape that is already on the sheet: its fill, its outline or its
 * orientation. The commands build a small change function, on_active_shape adds the active sheet
 * and the `id` parameter, and with_shape finds the shape and applies the change inside an edit
 * transaction.
 */
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_model::features::Shape;
using orlith_model::style::Color;

// An unreadable or missing colour gives the automatic one: the shape's default look.
Color color_of(const json& params) {
    // Both the missing text and the text from_hex can't read end in the same value, so a mistyped
    // colour resets the shape and gives no error.
    const auto text = str_param(params, "color");
    return text ? Color::from_hex(*text).value_or(Color::Auto()) : Color::Auto();
}

CommandResult on_active_shape(Session& session, const json& params, const ShapeChange& change) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto sheet = static_cast<std::size_t>((*doc)->wb->active_sheet);
    return with_shape(session, sheet, u32_param(params, "id"), change);
}

}  // namespace

CommandResult with_shape(Session& session, std::size_t sheet, std::optional<std::uint32_t> id,
                         const ShapeChange& change) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(sheet);
        if (!target) return target.error();
        auto& shapes = (*target)->shapes;
        // Without an id the last shape of the list is meant, the place where add_shape puts new
        // ones. An empty list and an unknown id both come out as the end iterator and share one
        // error.
        const auto found = id ? std::ranges::find(shapes, *id, &Shape::id)
                              : (shapes.empty() ? shapes.end() : std::prev(shapes.end()));
        if (found == shapes.end()) return bad("shape", "no such shape");
        change(*found);
        return json();
    });
}

CommandResult shape_fill(Session& session, const json& params) {
    // A missing `kind` also differs from "shape", so such a call goes to the chart series.
    if (str_param(params, "kind") != "shape") return format_series(session, params);
    const Color color = color_of(params);
    return on_active_shape(session, params, [color](Shape& shape) {
        shape.fill = color;
        // The modifiers belonged to the old fill; left in place they would go on applying to the
        // new colour.
        shape.fill_mods.clear();
    });
}

CommandResult shape_outline(Session& session, const json& params) {
    const Color color = color_of(params);
    return on_active_shape(session, params, [color](Shape& shape) {
        shape.line = color;
        shape.line_mods.clear();
    });
}

CommandResult rotate(Session& session, const json& params) {
    // Turning is done by exchanging the sides, with no angle kept: 144 by 96 becomes 96 by 144,
    // and a second call restores it. The anchor cell stays the same.
    return on_active_shape(session, params,
                           [](Shape& shape) { std::swap(shape.anchor.width, shape.anchor.height); });
}

}  // namespace orlith_engine::cmd::insert
