/*
 * Reorders, aligns and lists the drawn objects of the active sheet. The two editing paths read
 * their parameters first, take the sheet index from the session's document, and make the change
 * inside edit_txn on the mutable sheet that Ctx hands out. Reordering works on a separate stacking
 * list that is written back at the end, while alignment measures anchors in sheet coordinates,
 * finds their common bounds and places each anchor again. The selection list only reads the
 * document and returns JSON in stacking order.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/stacking.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_model::features::Anchor;
using orlith_model::features::ObjectKey;
using orlith_model::features::ObjectKind;
using orlith_model::sheet::Sheet;
using orlith_model::sheet::Stacked;

// "ids": the array's non-negative integers, each cut to its low 32 bits.
std::vector<std::uint32_t> ids_of(const json& params) {
    std::vector<std::uint32_t> ids;
    const json* list = param_value(params, "ids");
    // A missing or non-array list gives no ids, so align then finds nothing to measure and changes
    // nothing.
    if (!list || !list->is_array()) return ids;
    // The JSON library stores parsed non-negative integers as unsigned, while numbers built in
    // code may be signed, hence the two branches. Entries such as -1, 2.5 or "3" are skipped, not
    // reported.
    for (const json& item : *list) {
        if (item.is_number_unsigned())
            ids.push_back(static_cast<std::uint32_t>(item.get<std::uint64_t>()));
        else if (item.is_number_integer() && item.get<std::int64_t>() >= 0)
            ids.push_back(static_cast<std::uint32_t>(item.get<std::int64_t>()));
    }
    return ids;
}

// Each pointer leads into the object held by the vector, so writing through it moves the object
// itself. The pointers hold only as long as nothing is added to or removed from that vector.
template <typename T>
std::vector<std::pair<std::uint32_t, Anchor*>> anchors_in(std::vector<T>& objects) {
    std::vector<std::pair<std::uint32_t, Anchor*>> out;
    out.reserve(objects.size());
    for (T& object : objects) out.emplace_back(object.id, &object.anchor);
    return out;
}

void move_in_stack(Sheet& sheet, ObjectKey key, Direction direction, bool all_the_way) {
    std::vector<Stacked> order = orlith_model::sheet::stacking_order(sheet);
    // A stacking entry refers to its object by kind and index, while callers know kind and id, so
    // each entry is turned into a key before comparing.
    const auto found = std::ranges::find_if(
        order, [&](const Stacked& object) { return orlith_model::sheet::key_of(sheet, object) == key; });
    // An unknown key is no error: the sheet stays as it was and arrange still reports success.
    if (found == order.end()) return;
    // This changes only the local list; the sheet sees the new order through restack.
    reorder(order, static_cast<std::size_t>(found - order.begin()), direction, all_the_way);
    orlith_model::sheet::restack(sheet, order);
}

struct Measured {
    Anchor* anchor = nullptr;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct Bounds {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// Needs at least one object, because the bounds are seeded from the first. Starting from zeros
// instead would pin left and top to 0 for objects that all lie further in.
Bounds bounds_of(const std::vector<Measured>& objects) {
    Bounds out{objects.front().x, objects.front().x + objects.front().width, objects.front().y,
               objects.front().y + objects.front().height};
    for (const Measured& m : objects) {
        out.left = std::min(out.left, m.x);
        out.right = std::max(out.right, m.x + m.width);
        out.top = std::min(out.top, m.y);
        out.bottom = std::max(out.bottom, m.y + m.height);
    }
    return out;
}

// Only one coordinate moves; any edge word other than the five named ones,
// a differently capitalised one included, aligns middles.
void line_up(Measured& m, const Bounds& b, std::string_view edge) {
    // With bounds from 10 to 110 and a width of 20, "right" gives x = 90 and "center" gives 60 -
    // 10 = 50.
    if (edge == "left")
        m.x = b.left;
    else if (edge == "right")
        m.x = b.right - m.width;
    else if (edge == "center")
        m.x = (b.left + b.right) * 0.5 - m.width * 0.5;
    else if (edge == "top")
        m.y = b.top;
    else if (edge == "bottom")
        m.y = b.bottom - m.height;
    else
        m.y = (b.top + b.bottom) * 0.5 - m.height * 0.5;
}

std::size_t arranged_sheet(const DocState& doc) { return static_cast<std::size_t>(doc.wb->active_sheet); }

}  // namespace

CommandResult arrange(Session& session, const json& params, Direction direction) {
    const auto id = u32_param(params, "id");
    if (!id) return bad("arrange", "missing `id`");
    const std::string kind(str_param(params, "kind").value_or("shape"));
    // Either key means "to that end" in this command's own direction.
    auto all_the_way = bool_param(params, "toFront");
    // The test is whether toFront was given, not whether it is true, so toBack is read only when
    // toFront is absent.
    if (!all_the_way) all_the_way = bool_param(params, "toBack");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const std::size_t sheet_index = arranged_sheet(**doc);
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(sheet_index);
        if (!target) return target.error();
        move_in_stack(**target, {object_kind(kind), *id}, direction, all_the_way.value_or(false));
        return json();
    });
}

// Any other word, a misspelt one included, means a shape, so the id is then looked up among the
// shapes.
ObjectKind object_kind(std::string_view kind) noexcept {
    if (kind == "chart") return ObjectKind::Chart;
    if (kind == "image") return ObjectKind::Image;
    if (kind == "slicer") return ObjectKind::Slicer;
    return ObjectKind::Shape;
}

std::vector<std::pair<std::uint32_t, Anchor*>> anchors_of(Sheet& sheet, std::string_view kind) {
    if (kind == "chart") return anchors_in(sheet.charts);
    if (kind == "image") return anchors_in(sheet.images);
    return anchors_in(sheet.shapes);
}

CommandResult align(Session& session, const json& params) {
    const std::string kind(str_param(params, "kind").value_or("shape"));
    std::vector<std::uint32_t> ids = ids_of(params);
    // The binary search below needs sorted ids. Duplicates do no harm, since the loop runs over
    // the objects and measures each one once.
    std::ranges::sort(ids);
    const std::string edge(str_param(params, "align").value_or("left"));
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const std::size_t sheet_index = arranged_sheet(**doc);
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(sheet_index);
        if (!target) return target.error();
        // A read-only view of the sheet being edited: column and row positions are read through it
        // while the anchors are written through their pointers.
        const Sheet& geometry = **target;
        std::vector<Measured> measured;
        for (const auto& entry : anchors_of(**target, kind)) {
            if (!std::ranges::binary_search(ids, entry.first)) continue;
            const Anchor& a = *entry.second;
            // An anchor stores a cell and an offset within it, so the absolute position is their
            // sum: a column starting at 128 with dx 10 gives x = 138.
            measured.push_back({entry.second, geometry.col_left(a.cell.col) + a.dx, geometry.row_top(a.cell.row) + a.dy,
                                a.width, a.height});
        }
        // One object alone has nothing to line up with; ids that match no object do not count.
        if (measured.size() < 2) return json();
        // The bounds are taken before the first move, so every object is lined up with the
        // original extent and not with one that shifts during the loop.
        const Bounds bounds = bounds_of(measured);
        for (Measured& m : measured) {
            line_up(m, bounds, edge);
            cmd::sheet::place_anchor(geometry, *m.anchor, m.x, m.y);
        }
        return json();
    });
}

CommandResult group(Session& session, const json& params) {
    return align(session, format::merge_json(params, json{{"align", "left"}}));
}

CommandResult selection_pane(Session& session, const json&) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Sheet* sheet = (*doc)->wb->sheet(arranged_sheet(**doc));
    if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});
    json list = json::array();
    // The returned pointer is good only until the next push_back, which may move the array's
    // elements; the chart branch uses it at once.
    const auto entry = [&list](std::string_view kind, std::uint32_t id, std::string name, const Anchor& anchor) {
        list.push_back({{"kind", kind},
                        {"id", id},
                        {"name", std::move(name)},
                        {"at", anchor.cell.a1()},
                        {"anchorMode", insert::anchor_mode_name(anchor.mode)}});
        return &list.back();
    };
    // Kinds without a branch here, slicers among them, get no entry.
    for (const Stacked& object : orlith_model::sheet::stacking_order(*sheet)) {
        if (object.kind == ObjectKind::Shape) {
            const auto& shape = sheet->shapes[object.index];
            entry("shape", shape.id,
                  std::string(orlith_model::features::name(shape.kind)) + " " + std::to_string(shape.id), shape.anchor);
        } else if (object.kind == ObjectKind::Image) {
            const auto& image = sheet->images[object.index];
            entry("image", image.id, "Picture " + std::to_string(image.id), image.anchor);
        } else if (object.kind == ObjectKind::Chart) {
            const auto& chart = sheet->charts[object.index];
            // Chart entries always carry a "title" key, null when the chart has none.
            json* item = entry("chart", chart.id, "Chart " + std::to_string(chart.id), chart.anchor);
            (*item)["title"] = chart.title ? json(*chart.title) : json();
        }
    }
    return list;
}

}  // namespace orlith_engine::cmd::insert
