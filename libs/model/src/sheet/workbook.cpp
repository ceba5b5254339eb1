/*
 * Finds sheets and tables by index or name, and chooses ids and sheet names that are new to the
 * workbook. Sheets are held through shared handles: sheet and sheet_handle read them, while
 * sheet_mut calls make_mut and is meant for writing. Name lookups go through the sheets in order,
 * ignore ASCII case and return the first match. New ids normally follow the largest one in use,
 * and a search for the lowest gap takes over at the top of the 32-bit range.
 */
#include "orlith_model/sheet/workbook.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "orlith_core/utf8.h"

namespace orlith_model::workbook {

using orlith_core::fail;
using orlith_core::utf8::eq_ignore_ascii_case;

namespace {

constexpr std::uint32_t MAX_ID = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t MAX_SHEET_NAME_CHARS = 31;
constexpr std::string_view FORBIDDEN_SHEET_NAME_CHARS = ":\\/?*[]";

// Every id of the objects that share one id space: charts, images, shapes,
// tables and slicers.
template <typename Visit>
void for_each_object_id(const std::vector<SheetHandle>& sheets, Visit visit) {
    for (const SheetHandle& handle : sheets) {
        const Sheet& s = *handle;
        for (const auto& chart : s.charts) visit(chart.id);
        for (const auto& image : s.images) visit(image.id);
        for (const auto& shape : s.shapes) visit(shape.id);
        for (const auto& table : s.tables) visit(table.id);
        for (const auto& slicer : s.slicers) visit(slicer.id);
    }
}

// The smallest id from 1 up that `used` does not hold.
std::uint32_t smallest_unused_id(std::vector<std::uint32_t> used) {
    // Sorting lets one pass find the gap: 1, 2, 2, 4 moves the candidate to 2, then 3, passes over
    // the repeated 2 and stops at 4, giving 3. An id of 0 is passed over too.
    std::ranges::sort(used);
    std::uint64_t candidate = 1;
    for (std::uint32_t id : used) {
        if (id > candidate) break;
        if (id == candidate) ++candidate;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(candidate, MAX_ID));
}

}  // namespace

Workbook Workbook::make() {
    Workbook book;
    book.sheets.emplace_back(Sheet::make("Sheet1"));
    return book;
}

const Sheet* Workbook::sheet(std::size_t index) const noexcept {
    return index < sheets.size() ? &*sheets[index] : nullptr;
}

const SheetHandle* Workbook::sheet_handle(std::size_t index) const noexcept {
    return index < sheets.size() ? &sheets[index] : nullptr;
}

// Asking for write access can separate this sheet from other holders of the same handle, so
// callers that just read should use sheet.
Sheet* Workbook::sheet_mut(std::size_t index) {
    if (index >= sheets.size()) return nullptr;
    return &sheets[index].make_mut();
}

std::optional<std::size_t> Workbook::active_sheet_index() const noexcept {
    // The stored number can lie past the last sheet; callers get no index then and must handle
    // that.
    if (active_sheet >= sheets.size()) return std::nullopt;
    return static_cast<std::size_t>(active_sheet);
}

std::optional<std::size_t> Workbook::sheet_index(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (eq_ignore_ascii_case(sheets[i]->name, name)) return i;
    return std::nullopt;
}

// The whole workbook is searched, and the result pairs the sheet's index with the table's index
// within that sheet.
std::optional<TablePos> Workbook::table(std::string_view name) const noexcept {
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const auto& tables = sheets[s]->tables;
        for (std::size_t t = 0; t < tables.size(); ++t)
            if (eq_ignore_ascii_case(tables[t].name, name)) return TablePos{s, t};
    }
    return std::nullopt;
}

std::uint32_t Workbook::next_object_id() const {
    // Starting from 0 makes 1 the first id in a workbook without objects.
    std::uint64_t largest = 0;
    for_each_object_id(sheets, [&](std::uint32_t id) { largest = std::max<std::uint64_t>(largest, id); });
    if (largest < MAX_ID) return static_cast<std::uint32_t>(largest + 1);
    // One more would wrap to 0: fill the lowest gap instead.
    std::vector<std::uint32_t> used;
    for_each_object_id(sheets, [&](std::uint32_t id) { used.push_back(id); });
    return smallest_unused_id(std::move(used));
}

std::uint32_t Workbook::next_pivot_id() const {
    std::optional<std::uint32_t> largest;
    for (const SheetHandle& handle : sheets)
        for (const auto& pivot : handle->pivots) largest = std::max(largest.value_or(0), pivot.id);
    // With objects up to id 7 and pivot tables up to 3 this gives max(8, 4) = 8. Without pivot
    // tables the second value is 1, so the object id decides.
    if (largest != MAX_ID) return std::max(next_object_id(), largest ? *largest + 1 : 1);
    // Taking the largest id again would give two pivot tables one id.
    std::vector<std::uint32_t> used;
    for_each_object_id(sheets, [&](std::uint32_t id) { used.push_back(id); });
    for (const SheetHandle& handle : sheets)
        for (const auto& pivot : handle->pivots) used.push_back(pivot.id);
    return smallest_unused_id(std::move(used));
}

std::string Workbook::next_sheet_name() const {
    // At most one name per sheet is taken, so this ends by n = sheet count + 1.
    for (std::uint64_t n = 1;; ++n) {
        // A 64-bit number has at most 20 decimal digits, so to_chars has room enough.
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        std::string candidate = "Sheet" + std::string(digits, end);
        // The lookup ignores case, so an existing "SHEET1" also rules out "Sheet1".
        if (!sheet_index(candidate)) return candidate;
    }
}

// The first rule broken gives the message. The blank check has to come first, because front() and
// back() further down need at least one character.
orlith_core::Result<void> Workbook::check_sheet_name(std::string_view name,
                                                     std::optional<std::size_t> renaming) const {
    if (name.empty()) return fail("A sheet name can't be blank.");
    // The limit counts characters, not bytes, so a name in a multi-byte script gets the full 31
    // too.
    if (orlith_core::utf8::count_chars(name) > MAX_SHEET_NAME_CHARS)
        return fail("A sheet name can't be longer than 31 characters.");
    if (name.find_first_of(FORBIDDEN_SHEET_NAME_CHARS) != std::string_view::npos)
        return fail("A sheet name can't contain any of these characters: : \\ / ? * [ ]");
    if (name.front() == '\'' || name.back() == '\'') return fail("A sheet name can't begin or end with an apostrophe.");
    if (eq_ignore_ascii_case(name, "History")) return fail("\"History\" is a reserved name.");
    // A sheet being renamed may match itself, which allows changing just the case of its name. For
    // a new sheet renaming is empty and equals no index, so a match is refused.
    if (auto found = sheet_index(name); found && found != renaming)
        return fail("That name is already taken. Try a different one.");
    return {};
}

}  // namespace orlith_model::workbook
