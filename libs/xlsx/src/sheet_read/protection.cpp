/*
 * Fills the sheet's protection flags and its list of editable ranges, each from its own element.
 * Both readers write straight into pass.sheet and take passwords through read_password with an
 * empty prefix, so the attribute names are looked up unprefixed.
 */
#include <string>

#include "orlith_core/addr.h"
#include "orlith_xlsx/sheet_read/password.h"
#include "pass.h"

// sheetProtection and protectedRanges.
namespace orlith_xlsx::sheet_read {

using orlith_model::features::EditRange;
using orlith_model::features::SheetProtection;

// The file's attributes lock actions; the model's flags allow them. An absent attribute
// means its schema default: formatting, inserting, deleting, sorting and filtering
// locked; selecting, drawings and scenarios free.
void read_sheet_protection(Pass& pass, const xml::El& el) {
    // With the attribute absent or false, pass.sheet.protection stays as it was and no other
    // attribute is read.
    if (el.attr_bool("sheet") != true) return;
    // The two tests differ only for an absent attribute: an empty optional is not equal to false,
    // so allowed gives false, and it is also not equal to true, so unlocked gives true.
    const auto allowed = [&](std::string_view name) { return el.attr_bool(name) == false; };
    const auto unlocked = [&](std::string_view name) { return el.attr_bool(name) != true; };
    // Protection without password attributes still stands, with password left empty.
    pass.sheet.protection = SheetProtection{
        .password = read_password(el, ""),
        .password_hash = std::nullopt,
        .select_locked = unlocked("selectLockedCells"),
        .select_unlocked = unlocked("selectUnlockedCells"),
        .format_cells = allowed("formatCells"),
        .format_columns = allowed("formatColumns"),
        .format_rows = allowed("formatRows"),
        .insert_columns = allowed("insertColumns"),
        .insert_rows = allowed("insertRows"),
        .delete_columns = allowed("deleteColumns"),
        .delete_rows = allowed("deleteRows"),
        .sort = allowed("sort"),
        .autofilter = allowed("autoFilter"),
        .edit_objects = unlocked("objects"),
        .edit_scenarios = unlocked("scenarios"),
    };
}

void read_protected_ranges(Pass& pass, const xml::El& el) {
    for (const xml::El& range : el.kids("protectedRange")) {
        auto ranges = read_sqref(range.attr("sqref").value_or(""));
        // Unreadable pieces are already gone from the list, so a range is skipped only when no
        // piece of its sqref could be read.
        if (ranges.empty()) continue;
        EditRange edit{.title = std::string(range.attr("name").value_or("")), .ranges = std::move(ranges),
                       .password = read_password(range, ""), .security_descriptor = std::nullopt};
        // Left unset when the attribute is absent, which keeps that apart from an empty
        // descriptor.
        if (const auto descriptor = range.attr("securityDescriptor")) edit.security_descriptor = std::string(*descriptor);
        pass.sheet.edit_ranges.push_back(std::move(edit));
    }
}

}  // namespace orlith_xlsx::sheet_read
