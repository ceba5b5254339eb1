/*
 * Creates shapes, text boxes and icons, changes the text of a text box and adds a symbol to the
 * active cell. The creating commands first call placing for the sheet, cell and id, then fill in a
 * Shape and hand it to add_shape, which stores it and puts it on top within one edit transaction.
 * Text boxes and icons are ordinary shapes told apart by their kind. insert_symbol makes no shape
 * and goes through the cell.set command.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_core/cell_text.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/stacking.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::num::saturating_float;
using orlith_model::features::AnchorMode;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;

constexpr std::string_view SET_TEXT = "shape.setText";
constexpr std::string_view PROTECTED_SHEET = "The cell or chart you're trying to change is on a protected sheet.";

// Names accepted for `kind`. Two of them mean the ellipse, and "rectangle" needs no entry because
// shape_kind falls back to it.
constexpr struct {
    std::string_view name;
    ShapeKind kind;
} SHAPE_KINDS[] = {
    {"roundedRectangle", ShapeKind::RoundedRectangle},
    {"ellipse", ShapeKind::Ellipse},
    {"oval", ShapeKind::Ellipse},
    {"triangle", ShapeKind::Triangle},
    {"line", ShapeKind::Line},
    {"arrow", ShapeKind::Arrow},
    {"textBox", ShapeKind::TextBox},
};

constexpr double DEFAULT_SHAPE_WIDTH = 144.0;
constexpr double DEFAULT_SHAPE_HEIGHT = 96.0;
// Accent 1, its line a quarter darker (tints are held in thousandths).
constexpr Color SHAPE_FILL = Color::Theme(4, 0);
constexpr Color SHAPE_LINE = Color::Theme(4, -250);
constexpr Color TEXT_BOX_FILL = Color::Rgb(0xFFFFFF);
constexpr Color TEXT_BOX_LINE = Color::Rgb(0x808080);
// Dark 1.
constexpr Color ICON_COLOR = Color::Theme(1, 0);
constexpr double DEFAULT_ICON_SIZE = 48.0;
// The limits hold for a `size` from the caller; the default lies between them.
constexpr double MIN_ICON_SIZE = 8.0;
constexpr double MAX_ICON_SIZE = 1000.0;
constexpr float ICON_OFFSET = 4.0f;

// An unknown or empty name gives a rectangle and no error, so a misspelt `kind` still inserts
// something.
ShapeKind shape_kind(std::string_view name) {
    for (const auto& entry : SHAPE_KINDS)
        if (entry.name == name) return entry.kind;
    return ShapeKind::Rectangle;
}

// A missing key and a colour that can't be read both give the fallback.
Color color_or(const json& params, std::string_view key, Color fallback) {
    const json* value = param_value(params, key);
    return value ? format::color_param(*value).value_or(fallback) : fallback;
}

// Where a new object goes: the active sheet, "at" on it or the active cell, and the next id.
struct Placing {
    std::size_t sheet = 0;
    CellRef cell;
    std::uint32_t id = 0;
};

// Only reads the document. It runs before the edit transaction, so a bad `at` or a missing
// document ends the command before an edit is begun.
orlith_core::Result<Placing, EngineError> placing(const Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    Placing out;
    out.sheet = static_cast<std::size_t>((*doc)->wb->active_sheet);
    out.id = (*doc)->wb->next_object_id();
    const auto at = cell_param_on(session, params, "at", out.sheet);
    if (!at) return at.error();
    out.cell = at->value_or((*doc)->sel.active);
    return out;
}

}  // namespace

// The shape must already carry its id, as placing supplies it; nothing here assigns one.
CommandResult add_shape(Session& session, std::size_t sheet, Shape shape) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(sheet);
        if (!target) return target.error();
        // Copied out first, since the shape is moved into the list before its id is used for the
        // stacking order and the result.
        const std::uint32_t id = shape.id;
        (*target)->shapes.push_back(std::move(shape));
        orlith_model::sheet::put_on_top(**target, {orlith_model::features::ObjectKind::Shape, id});
        return json{{"shape", id}};
    });
}

CommandResult insert_shape(Session& session, const json& params) {
    const std::string_view kind_name = str_param(params, "kind").value_or("");
    // Decides only the default colours; the kind itself comes from the table like that of other
    // shapes.
    const bool text_box = kind_name == "textBox";
    const auto place = placing(session, params);
    if (!place) return place.error();

    Shape shape;
    shape.id = place->id;
    shape.kind = shape_kind(kind_name);
    shape.anchor.cell = place->cell;
    shape.fill = color_or(params, "fill", text_box ? TEXT_BOX_FILL : SHAPE_FILL);
    shape.line = color_or(params, "line", text_box ? TEXT_BOX_LINE : SHAPE_LINE);
    // A line lies flat unless `height` is given, so it starts as 144 by 0 where other shapes start
    // as 144 by 96.
    const double height = kind_name == "line" ? 0.0 : DEFAULT_SHAPE_HEIGHT;
    shape.anchor.set_width(saturating_float(f64_param(params, "width").value_or(DEFAULT_SHAPE_WIDTH)));
    shape.anchor.set_height(saturating_float(f64_param(params, "height").value_or(height)));
    shape.anchor.mode = anchor_mode_param(params).value_or(AnchorMode::MoveAndSize);
    shape.text = std::string(str_param(params, "text").value_or(""));
    return add_shape(session, place->sheet, std::move(shape));
}

CommandResult insert_text_box(Session& session, const json& params) {
    // Setting `kind` is all that makes a text box; place, size, colours and text are read by
    // insert_shape as usual.
    return insert_shape(session, with(params, "kind", "textBox"));
}

CommandResult insert_icon(Session& session, const json& params) {
    const double size = f64_param(params, "size").value_or(DEFAULT_ICON_SIZE);
    const auto place = placing(session, params);
    if (!place) return place.error();

    Shape shape;
    shape.id = place->id;
    shape.kind = ShapeKind::Icon;
    shape.anchor.cell = place->cell;
    // Moves the icon a little right and down from the corner of its cell, so that it doesn't sit
    // on the grid lines.
    shape.anchor.set_dx(ICON_OFFSET);
    shape.anchor.set_dy(ICON_OFFSET);
    // One number serves both sides, so an icon is created square. A `size` of 2 becomes 8, and
    // 5000 becomes 1000.
    const float side = saturating_float(std::clamp(size, MIN_ICON_SIZE, MAX_ICON_SIZE));
    shape.anchor.set_width(side);
    shape.anchor.set_height(side);
    shape.anchor.mode = anchor_mode_param(params).value_or(AnchorMode::MoveAndSize);
    shape.fill = color_or(params, "color", ICON_COLOR);
    shape.line = Color::Auto();
    // An icon has no caption: its text field holds the name of the icon, "check" when none is
    // given.
    shape.text = std::string(str_param(params, "name").value_or("check"));
    return add_shape(session, place->sheet, std::move(shape));
}

// All refusals come before the edit transaction, on the document as it stands; only a real change
// of text opens one.
CommandResult shape_set_text(Session& session, const json& params) {
    const auto given = i64_param(params, "id");
    // The range test must precede the cast, which would wrap round: 4294967297 would turn into id
    // 1 and change a different shape.
    if (!given || *given < 0 || *given > std::numeric_limits<std::uint32_t>::max())
        return bad(SET_TEXT, "`id` must be a text box id");
    const auto id = static_cast<std::uint32_t>(*given);
    const auto text = str_param(params, "text");
    if (!text) return bad(SET_TEXT, "`text` must be a string");
    if (orlith_core::cell_text::too_long(*text))
        return bad(SET_TEXT, "`text` is longer than 32,767 characters");

    const auto doc = session.doc();
    if (!doc) return doc.error();
    const std::size_t sheet_index = static_cast<std::size_t>((*doc)->wb->active_sheet);
    const Sheet* sheet = (*doc)->wb->sheet(sheet_index);
    if (sheet == nullptr) return bad(SET_TEXT, "no such text box");
    const auto found = std::ranges::find(sheet->shapes, id, &Shape::id);
    if (found == sheet->shapes.end()) return bad(SET_TEXT, "no such text box");
    if (found->kind != ShapeKind::TextBox) return bad(SET_TEXT, "the shape is not a text box");
    if (sheet->protection) return EngineError(EngineError::Message{std::string(PROTECTED_SHEET)});
    // Setting the text a box already has succeeds without starting an edit.
    if (found->text == *text) return json();

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(sheet_index);
        if (!target) return target.error();
        auto& shapes = (*target)->shapes;
        // `found` points into the read-only sheet, so the shape is looked up again by id in the
        // sheet that may be written.
        const auto shape = std::ranges::find(shapes, id, &Shape::id);
        if (shape == shapes.end()) return bad(SET_TEXT, "no such text box");
        shape->text = std::string(*text);
        return json();
    });
}

CommandResult insert_symbol(Session& session, const json& params) {
    const std::string_view symbol = str_param(params, "char").value_or("");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const CellRef active = (*doc)->sel.active;
    std::string input;
    if (const Sheet* sheet = (*doc)->wb->sheet(static_cast<std::size_t>((*doc)->wb->active_sheet)))
        if (const auto* cell = sheet->cells.get(active.row, active.col)) input = cell->input_text();
    // The symbol goes after whatever the cell's input already is: "20" and "°" give "20°". An
    // empty cell ends up with the symbol alone.
    input += symbol;
    // Entering the whole text through the command makes it count as ordinary cell input, with the
    // checks and parsing of cell.set.
    return session.execute("cell.set", json{{"cell", active.a1()}, {"input", std::move(input)}});
}

}  // namespace orlith_engine::cmd::insert
