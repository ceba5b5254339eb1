/*
 * Turns the values typed into a dialog into the parameters of its command. build_params copies the
 * values, and the step for the dialog's kind then rewrites the copy, so the dialog still holds
 * what the user typed if the command fails. Kinds without a step pass their values on unchanged.
 */
#include "forms_cells.h"
#include "forms_review.h"
#include "kinds.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/dialogs/forms_data.h"
#include "orlith_ui/dialogs/validation.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

// "a, b ,,c," → ["A", "B", "", "C", ""]: every piece kept, trimmed, ASCII letters upper-cased.
void column_list(json& params) {
    const auto text = params.find("columnsText");
    if (text == params.end() || !text->is_string()) return;
    const std::string& whole = text->get_ref<const std::string&>();
    // Blank text adds no "columns" at all; without this check it would become a list holding one
    // empty name.
    if (orlith_core::utf8::trim(whole).empty()) return;
    json columns = json::array();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = whole.find(',', start);
        // For the last piece comma is npos, and npos - start still exceeds what is left, so substr
        // takes the rest. After a trailing comma start equals the length, which substr accepts and
        // answers with an empty piece.
        std::string piece(orlith_core::utf8::trim(std::string_view(whole).substr(start, comma - start)));
        for (char& c : piece)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        columns.push_back(std::move(piece));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    params["columns"] = std::move(columns);
}

}  // namespace

json build_params(const Dialog& dialog) {
    // The steps below look up and add keys, so values that are not an object are replaced by an
    // empty one.
    json params = dialog.values.is_object() ? dialog.values : json::object();
    if (dialog.kind == "zoom") zoom_params(params);
    if (dialog.kind == "series") forms_cells::series_params(params);
    if (dialog.kind == "allowEditRanges") forms_review::edit_range_params(params);
    if (dialog.kind == "dataValidation") validation_params(params);
    if (dialog.kind == "subtotal" || dialog.kind == "removeDuplicates") column_list(params);
    if (dialog.kind == "textToColumns") forms_data::text_to_columns_params(params);
    if (dialog.kind == "defineName") forms_data::define_name_params(params);
    if (dialog.kind == "cfQuick" || dialog.kind == "newFormattingRule") forms_data::cf_quick_params(params);
    return params;
}

}  // namespace orlith_ui::dialogs
