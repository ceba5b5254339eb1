/*
 * Keeps a list of watched cell addresses in the workbook and reports the formula and value of
 * each. watch_window reads the list, applies an addition and a removal, stores the result if
 * either was asked for, and builds one row per address. keep_watch_list copies the stored entry
 * from one workbook to another, so that putting back a different workbook leaves the watch list as
 * it was.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::automate {
namespace {

using nlohmann::json;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

constexpr std::string_view WATCH_KEY = "_vq_watch";

const DefinedName* watch_name(const Workbook& book) {
    const auto found = std::find_if(book.names.begin(), book.names.end(),
                                    [](const DefinedName& name) { return name.name == WATCH_KEY; });
    return found == book.names.end() ? nullptr : &*found;
}

// The watched addresses; a stored value that is not an array holds none, and
// elements that are not texts are passed over.
std::vector<std::string> watch_list(const Workbook& book) {
    std::vector<std::string> list;
    const json stored = stash_get(book.names, WATCH_KEY);
    // Also covers a workbook with no list yet, since stash_get then answers an empty object.
    if (!stored.is_array()) return list;
    for (const json& element : stored)
        if (element.is_string()) list.push_back(element.get<std::string>());
    return list;
}

// Errors as their literal; an array by its first element, the empty text when that is an error.
std::string watch_value_text(const orlith_core::value::Value& value) {
    if (value.is_error()) return value.display();
    auto text = value.to_text();
    return text ? std::move(text).value() : std::string();
}

// The named sheet (ASCII case ignored), else the active one; the one cell the
// rest names, else A1.
json watch_row(const Workbook& book, const std::string& address) {
    const SheetSplit split = split_sheet(address);
    std::optional<std::size_t> index = split.sheet ? book.sheet_index(*split.sheet) : std::nullopt;
    if (!index) index = book.active_sheet_index();
    const orlith_model::sheet::Sheet* sheet = index ? book.sheet(*index) : nullptr;
    // Without any sheet to read, the row still carries its address, with a null formula and value,
    // so the result keeps one row per watched address.
    if (sheet == nullptr) return json{{"cell", address}, {"formula", nullptr}, {"value", nullptr}};
    const auto prefix = orlith_core::addr::parse_a1_prefix(split.rest);
    // Text left over after the cell means the address is not a single cell. B2:C5 is therefore
    // read at row 0, column 0, while the row still shows the address as written.
    const bool one_cell = prefix && prefix->rest.empty();
    const std::uint32_t row = one_cell ? prefix->row : 0;
    const std::uint32_t col = one_cell ? prefix->col : 0;
    const orlith_model::store::Cell* cell = sheet->cells.get(row, col);
    // The formula is null when the cell is absent or has none. The value is asked of the sheet
    // rather than the cell, so an absent cell needs no special case.
    return json{{"cell", address},
                {"formula", cell && cell->formula ? json("=" + cell->formula.text()) : json()},
                {"value", watch_value_text(sheet->value(row, col))}};
}

}  // namespace

CommandResult watch_window(Session& session, const json& params) {
    const auto doc = session.doc_mut();
    if (!doc) return doc.error();
    DocState& state = **doc;
    std::vector<std::string> list = watch_list(*state.wb);
    const auto add = str_param(params, "add");
    const auto remove = str_param(params, "remove");
    // Addresses are compared as exact text, so A1 and a1 can both be in the list.
    if (add && std::find(list.begin(), list.end(), *add) == list.end()) list.emplace_back(*add);
    // Removal comes after the addition, so an address given in both ends up unwatched.
    if (remove) std::erase(list, *remove);
    // A call with neither parameter only reads, and make_mut is not called. A change is written
    // straight to the workbook here, without an edit transaction.
    if (add || remove) stash_set(state.wb.make_mut(), WATCH_KEY, json(list));
    json rows = json::array();
    for (const std::string& address : list) rows.push_back(watch_row(*state.wb, address));
    return rows;
}

void keep_watch_list(const WorkbookHandle& earlier, WorkbookHandle& restored) {
    const DefinedName* kept = watch_name(*earlier);
    const DefinedName* found = watch_name(*restored);
    if (!kept && !found) return;
    // Returning before make_mut leaves the restored workbook untouched when both entries already
    // agree.
    if (kept && found && *kept == *found) return;
    std::optional<DefinedName> entry;
    // Copies the entry because the earlier workbook is const and must keep its own.
    if (kept) entry = *kept;
    auto& names = restored.make_mut().names;
    // If the earlier workbook had no list, entry is empty and this removal leaves the restored one
    // without a list too.
    std::erase_if(names, [](const DefinedName& name) { return name.name == WATCH_KEY; });
    if (entry) names.push_back(std::move(*entry));
}

}  // namespace orlith_engine::cmd::automate
