/*
 * Answers a query about one cell with a JSON object. cell_get settles the sheet and the cell
 * first, then combines the stored cell, its value and style with what the sheet keeps separately:
 * pictures, comments, links, merges and spills. Each key is present in every successful answer;
 * what the cell lacks is null, except the input, which is then an empty string.
 */
#include <string>

#include "orlith_core/json/value.h"
#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/display.h"
#include "orlith_engine/session.h"
#include "orlith_model/doc/comment.h"
#include "orlith_model/doc/style.h"

namespace orlith_engine::cmd::inspect {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;

namespace {

const char* type_name(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Empty: return "empty";
    case Value::Kind::Number: return "number";
    case Value::Kind::Text: return "text";
    case Value::Kind::Bool: return "boolean";
    case Value::Kind::Error: return "error";
    case Value::Kind::Array: return "array";
    }
    // Reached only for a kind outside the cases above.
    return "empty";
}

// A comment or link that can't be serialized shows as null instead of failing the whole query; a
// style that can't be written does fail it.
json or_null(const orlith_core::Result<json>& form) { return form ? *form : json(); }

// The anchor is skipped because it reports its range under "spill" instead. With a spill from A1
// over A1:A5, A3 gives "A1" and A1 gives null.
json spilled_from(const Sheet& sheet, CellRef at) {
    for (const auto& [anchor, range] : *sheet.spill_ranges) {
        if (anchor == at) continue;
        if (at.row >= range.start.row && at.row <= range.end.row && at.col >= range.start.col &&
            at.col <= range.end.col)
            return anchor.a1();
    }
    return json();
}

}  // namespace

QueryResult cell_get(Session& session, const json& params) {
    const auto sheet_index = target_sheet(session, params);
    if (!sheet_index) return sheet_index.error();
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto given = cell_param_on(session, params, "cell", *sheet_index);
    if (!given) return given.error();
    // The shown sheet's active cell, even when "sheet" names another one.
    const CellRef at = given->value_or((*doc)->sel.active);

    const auto& wb = *(*doc)->wb;
    const Sheet& sheet = *wb.sheet(*sheet_index);
    // Null when nothing is stored at the cell, hence the tests before the formula and input are
    // read.
    const auto* stored = sheet.cells.get(at.row, at.col);
    const auto picture = sheet.cell_pictures->find(at);
    const bool has_picture = picture != sheet.cell_pictures->end();
    const Value value = sheet.value(at.row, at.col);

    json style;
    if (!orlith_core::json::to_value(wb.styles.get(sheet.style_id(at.row, at.col)), style))
        return EngineError(EngineError::Message{"the cell's style could not be written"});

    json out = json::object();
    out["cell"] = at.a1();
    const auto comment = sheet.comments->find(at);
    out["comment"] = comment != sheet.comments->end() ? or_null(orlith_model::doc::serialize(comment->second)) : json();
    // The formula text is kept without its equals sign, so it is added here.
    out["formula"] = stored && stored->formula ? json("=" + stored->formula.text()) : json();
    const auto link = sheet.hyperlinks->find(at);
    out["hyperlink"] = link != sheet.hyperlinks->end() ? or_null(orlith_model::doc::serialize(link->second)) : json();
    out["input"] = has_picture || !stored ? std::string() : stored->input_text();
    out["merge"] = json();
    // Any cell inside the merge reports the whole range: B2 within A1:C3 gives "A1:C3".
    for (const auto& merge : sheet.merges) {
        if (at.row >= merge.start.row && at.row <= merge.end.row && at.col >= merge.start.col &&
            at.col <= merge.end.col) {
            out["merge"] = merge.a1();
            break;
        }
    }
    out["picture"] = json();
    if (has_picture) {
        const auto& image = *picture->second;
        // Gives the size of the image data, not the data itself.
        out["picture"] = {{"alt", image.alt}, {"bytes", image.data.size()}, {"mime", image.mime}};
    }
    // Looked up by anchor, so other cells of the spill get null here and rely on spilledFrom.
    const auto* spill = sheet.spill_ranges->find(at);
    out["spill"] = spill ? json(spill->range.a1()) : json();
    out["spilledFrom"] = spilled_from(sheet, at);
    out["style"] = std::move(style);
    out["text"] = display::cell_text(wb, sheet, at.row, at.col);
    // A picture takes precedence over the kind of the cell's value, just as it blanks the input
    // above.
    out["type"] = has_picture ? "picture" : type_name(value.kind());
    out["value"] = value_json(value);
    return out;
}

}  // namespace orlith_engine::cmd::inspect
