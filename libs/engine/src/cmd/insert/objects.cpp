/*
 * Moves, deletes and re-anchors the objects that float over the active sheet, each found by a kind
 * and a numeric id. The commands read their parameters and check for an open document first, then
 * find the object inside the transaction, on the sheet that sheet_mut returns. Moving and setting
 * the mode go through find_anchor and fail when there is no such object; deleting filters the
 * vector of that kind and then takes the object out of the stacking order.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/stacking.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::num::saturating_float;
using orlith_model::features::Anchor;
using orlith_model::features::AnchorMode;
using orlith_model::features::ObjectKind;
using orlith_model::sheet::Sheet;

constexpr std::string_view MOVE = "object.move";
constexpr std::string_view DELETE_OBJECT = "object.delete";
constexpr std::string_view SET_MODE = "object.setAnchorMode";
constexpr std::string_view NO_SUCH_OBJECT = "no such object";

// A width below 1 is raised to 1, but a height may be 0. Both sides stop at 10,000.
constexpr double MIN_WIDTH = 1.0;
constexpr double MIN_HEIGHT = 0.0;
constexpr double MAX_SIDE = 10'000.0;

template <typename T>
Anchor* anchor_of(std::vector<T>& objects, std::uint32_t id) {
    // The pointer leads into the vector itself, so it must be used before objects are added to or
    // removed from that vector.
    const auto found = std::ranges::find(objects, id, &T::id);
    return found == objects.end() ? nullptr : &found->anchor;
}

// The anchor of the first object of the kind with the id; null for a kind
// that is none of "chart", "image", "shape" and "slicer", or no such object.
Anchor* find_anchor(Sheet& sheet, std::string_view kind, std::uint32_t id) {
    // Ids are searched within one kind, so a chart and an image may share the same number without
    // being mixed up.
    if (kind == "chart") return anchor_of(sheet.charts, id);
    if (kind == "image") return anchor_of(sheet.images, id);
    if (kind == "shape") return anchor_of(sheet.shapes, id);
    if (kind == "slicer") return anchor_of(sheet.slicers, id);
    return nullptr;
}

template <typename T>
void remove_id(std::vector<T>& objects, std::uint32_t id) {
    // Removes every object with the id, and an id that is not there is not an error.
    std::erase_if(objects, [id](const T& object) { return object.id == id; });
}

// Dereferences the document without a test, so callers must have checked session.doc() first, as
// the three commands below do.
std::size_t active_sheet(const Session& session) {
    return static_cast<std::size_t>((*session.doc())->wb->active_sheet);
}

}  // namespace

std::string_view anchor_mode_name(AnchorMode mode) {
    // Without a default case a compiler can warn when a new mode is not handled. The return after
    // the switch covers a value outside the enumeration.
    switch (mode) {
        case AnchorMode::MoveAndSize: return "moveAndSize";
        case AnchorMode::MoveOnly: return "moveOnly";
        case AnchorMode::Absolute: return "absolute";
    }
    return "moveAndSize";
}

// Changes just the fields that are given; the rest of the anchor stays. A missing "kind" becomes
// empty text, which find_anchor does not know, so it ends as "no such object".
CommandResult move_object(Session& session, const json& params) {
    const auto id = u32_param(params, "id");
    if (!id) return bad(MOVE, "missing `id`");
    const std::string_view kind = str_param(params, "kind").value_or("");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const std::size_t sheet_index = active_sheet(session);
    // Read before the edit, so a malformed cell fails without opening a transaction. An absent one
    // is not a failure but an empty optional, tested again below.
    const auto at = cell_param_on(session, params, "at", sheet_index);
    if (!at) return at.error();
    const auto dx = f64_param(params, "dx");
    const auto dy = f64_param(params, "dy");
    const auto width = f64_param(params, "width");
    const auto height = f64_param(params, "height");

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(sheet_index);
        if (!sheet) return sheet.error();
        Anchor* anchor = find_anchor(**sheet, kind, *id);
        if (anchor == nullptr) return bad(MOVE, std::string(NO_SUCH_OBJECT));
        if (*at) anchor->cell = **at;
        if (dx) anchor->set_dx(saturating_float(*dx));
        if (dy) anchor->set_dy(saturating_float(*dy));
        // The limit is applied while the value is still a double, and the result is then narrowed
        // to float: 25,000 becomes 10,000 and -5 becomes 1.
        if (width) anchor->set_width(saturating_float(std::clamp(*width, MIN_WIDTH, MAX_SIDE)));
        if (height) anchor->set_height(saturating_float(std::clamp(*height, MIN_HEIGHT, MAX_SIDE)));
        return json();
    });
}

// Succeeds even when no object has the id, unlike the other two commands, which report it.
CommandResult delete_object(Session& session, const json& params) {
    const auto id = u32_param(params, "id");
    if (!id) return bad(DELETE_OBJECT, "missing `id`");
    const std::string_view kind = str_param(params, "kind").value_or("");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const std::size_t sheet_index = active_sheet(session);

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(sheet_index);
        if (!sheet) return sheet.error();
        Sheet& target = **sheet;
        // object_kind returns a kind for whatever text it is given, so there is no separate error
        // for an unknown kind here.
        const ObjectKind removed = object_kind(kind);
        switch (removed) {
            case ObjectKind::Chart: remove_id(target.charts, *id); break;
            case ObjectKind::Image: remove_id(target.images, *id); break;
            case ObjectKind::Slicer: remove_id(target.slicers, *id); break;
            case ObjectKind::Shape: remove_id(target.shapes, *id); break;
        }
        // The stacking order refers to objects by kind and id, so the entry has to go with the
        // object or it would name something that no longer exists.
        orlith_model::sheet::unstack(target, {removed, *id});
        return json();
    });
}

// Accepts three kinds. Slicers are turned away here although find_anchor could find them. Kind and
// mode are both checked before the document is looked at.
CommandResult set_anchor_mode(Session& session, const json& params) {
    const auto id = u32_param(params, "id");
    if (!id) return bad(SET_MODE, "missing `id`");
    const std::string_view kind = str_param(params, "kind").value_or("");
    if (kind != "chart" && kind != "image" && kind != "shape")
        return bad(SET_MODE, "kind must be chart, image or shape");
    const auto mode = anchor_mode_param(params);
    if (!mode) return bad(SET_MODE, "mode must be moveAndSize, moveOnly or absolute");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const std::size_t sheet_index = active_sheet(session);

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(sheet_index);
        if (!sheet) return sheet.error();
        Anchor* anchor = find_anchor(**sheet, kind, *id);
        if (anchor == nullptr) return bad(SET_MODE, std::string(NO_SUCH_OBJECT));
        anchor->mode = *mode;
        // Returns the name of the mode now set, in the same spelling the error text above lists.
        return json{{"mode", std::string(anchor_mode_name(*mode))}};
    });
}

}  // namespace orlith_engine::cmd::insert
