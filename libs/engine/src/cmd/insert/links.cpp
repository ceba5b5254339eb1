/*
 * Sets, removes and opens the hyperlinks of cells. insert_link writes an entry in the sheet's
 * hyperlinks map and gives the cell a link look in one transaction, storing with it what
 * links_outside says about the target. open_link works from text: link_text takes it from the
 * parameters or the stored link, links::classify sorts it, and the result is a refusal, a request
 * to the user interface or a jump inside the workbook.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit/go_to.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/links.h"
#include "orlith_engine/session.h"
#include "cmd/automate/script_trust.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::features::Hyperlink;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::style::Style;
using orlith_model::style::StyleId;
using orlith_model::style::Underline;
using orlith_model::workbook::Workbook;

constexpr std::string_view NO_LINK = "There's no hyperlink in this cell.";
// The theme's hyperlink colour.
constexpr std::uint8_t HYPERLINK_THEME_COLOR = 10;

// Derived from the style the position shows now, so a second link does not stack.
StyleId link_look(Workbook& wb, const Sheet& sheet, const CellPos& at) {
    // Just the colour and the underline are set, so the number format, fill and the rest of the
    // cell's style carry over.
    return wb.styles.derive(sheet.style_id(at.cell.row, at.cell.col), [](Style& style) {
        style.font.color = Color::Theme(HYPERLINK_THEME_COLOR, 0);
        style.font.underline = Underline::Single;
    });
}

// A stored cell may carry nothing but formatting, so its existence proves nothing. The shown value
// is checked as well, so that a position displaying something is not taken for empty.
bool holds_nothing(const Sheet& sheet, const CellPos& at) {
    const Cell* stored = sheet.cells.get(at.cell.row, at.cell.col);
    return (stored == nullptr || !stored->has_content()) && sheet.value(at.cell.row, at.cell.col).is_empty();
}

// Erases the link entry alone; the cell's text and link look stay. A cell without a link is left
// as it is and the command still succeeds.
CommandResult remove_link(Session& session, const CellPos& at) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(at.sheet);
        if (!sheet) return sheet.error();
        if ((*sheet)->hyperlinks->contains(at.cell)) (*sheet)->hyperlinks.make_mut().erase(at.cell);
        return json();
    });
}

// The text of "url", else "target", else the link stored at the cell.
orlith_core::Result<std::string, EngineError> link_text(const Session& session, const json& params) {
    if (const auto url = str_param(params, "url")) return std::string(*url);
    if (const auto target = str_param(params, "target")) return std::string(*target);
    const auto at = target_cell(session, params);
    if (!at) return at.error();
    const Sheet* sheet = (*session.doc())->wb->sheet(at->sheet);
    if (sheet == nullptr) return user_message(NO_LINK);
    const auto link = sheet->hyperlinks->find(at->cell);
    if (link == sheet->hyperlinks->end()) return user_message(NO_LINK);
    return link->second.target;
}

}  // namespace

// True when the target is not a place in this workbook. A leading '#', a defined name, a table
// name or a plain range such as A1:B2 is inside; report.pdf parses as no range and is outside.
// Names are tried before the range because they do not look like references.
bool links_outside(const Workbook& wb, std::size_t sheet, std::string_view target) {
    const std::string_view text = orlith_core::utf8::trim(target);
    if (text.starts_with('#') || wb.name(text, sheet) != nullptr || wb.table(text)) return false;
    const SheetSplit split = split_sheet(text);
    if (!split.sheet) return !RangeRef::parse(text);
    const std::string& name = *split.sheet;
    // A sheet part that names no sheet and could not be a sheet name marks the target as outside.
    // A merely unknown but well-formed name goes on to the range test, so Missing!A1 still counts
    // as inside.
    if (!wb.sheet_index(name) && (name.empty() || name.find_first_of("/?#*:[\\]") != std::string::npos))
        return true;
    return !RangeRef::parse(split.rest);
}

// "remove" is looked at first and wins over "target". With neither, the dialog is requested and
// the workbook does not change.
CommandResult insert_link(Session& session, const json& params) {
    const auto at = target_cell(session, params);
    if (!at) return at.error();
    if (bool_param(params, "remove") == true) return remove_link(session, *at);
    const auto target = str_param(params, "target");
    if (!target) {
        session.requests.emplace_back(UiRequest::OpenDialog{"insertLink", json::object()});
        return json();
    }
    Hyperlink link;
    link.target = std::string(*target);
    if (const auto tooltip = str_param(params, "tooltip")) link.tooltip = std::string(*tooltip);
    // Worked out once, against the workbook as it stands before the edit, and stored with the
    // link.
    link.external = links_outside(*(*session.doc())->wb, at->sheet, link.target);
    std::optional<std::string> text;
    if (const auto given = str_param(params, "text")) text = std::string(*given);

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const Sheet* before = ctx.wb.sheet(at->sheet);
        if (before == nullptr) return user_message("no such sheet");
        // The look must come from the style the cell has before the writes below, since set_cell
        // replaces the style along with the value.
        const StyleId look = link_look(ctx.wb, *before, *at);
        auto target_sheet = ctx.sheet_mut(at->sheet);
        if (!target_sheet) return target_sheet.error();
        Sheet& sheet = **target_sheet;
        const std::uint32_t row = at->cell.row;
        const std::uint32_t col = at->cell.col;
        // Given text replaces what the cell holds. Without it an empty cell shows the target
        // itself, and a filled cell keeps its content and changes just its style.
        if (text)
            sheet.set_cell(row, col, Cell{Value::from(*text), {}, look});
        else if (holds_nothing(sheet, *at))
            sheet.set_cell(row, col, Cell{Value::from(link.target), {}, look});
        else
            sheet.set_style(row, col, look);
        // An older link on the cell is replaced as a whole, so its tooltip does not survive when
        // the new link has none.
        sheet.hyperlinks.make_mut().insert_or_assign(at->cell, link);
        ctx.changed.emplace_back(at->sheet, at->cell);
        return json();
    });
}

// The kind is judged afresh from the text; the `external` flag stored with a link is not
// consulted.
CommandResult open_link(Session& session, const json& params) {
    auto text = link_text(session, params);
    if (!text) return text.error();
    const links::LinkTarget kind = links::classify(*text);
    if (const auto* refused = std::get_if<links::Refused>(&kind)) return user_message(refused->message);
    if (const auto* external = std::get_if<links::External>(&kind)) {
        // A script's step gets the question a click on the link gets.
        if (automate::script_running()) {
            session.requests.emplace_back(UiRequest::OpenDialog{"openLink", json{{"url", external->text}}});
            return json{{"asked", external->text}};
        }
        session.requests.emplace_back(UiRequest::OpenLink{external->text});
        return json{{"opened", external->text}};
    }
    // Refused and External have returned above, which leaves Place.
    const std::string& place = std::get<links::Place>(kind).text;
    const std::size_t hashes = place.find_first_not_of('#');
    // #Sheet2!A1 becomes Sheet2!A1. Text made of '#' alone has no other character to start from,
    // and substr would throw on npos, so an empty reference is passed instead.
    return edit::go_to(session, {{"reference", hashes == std::string::npos ? "" : place.substr(hashes)}});
}

}  // namespace orlith_engine::cmd::insert
