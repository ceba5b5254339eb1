/*
 * Reads the workbook part: the list of sheets, returned in file order, and the date system,
 * written straight into the book. The begin record must come first and the end record last, with
 * exactly one sheet list between them. Other record types are passed over. No worksheet is opened
 * here; each entry only carries the relationship ID by which the caller finds its part.
 */
#include "orlith_xlsx/xlsb/workbook_part.h"

#include "orlith_xlsx/xlsb/metadata.h"

namespace orlith_xlsx::xlsb {

using orlith_core::Result;

namespace {

constexpr std::uint16_t BOOK_BEGIN = 131;
constexpr std::uint16_t BOOK_END = 132;
constexpr std::uint16_t SHEETS_BEGIN = 143;
constexpr std::uint16_t SHEETS_END = 144;
constexpr std::uint16_t PROPERTIES = 153;
constexpr std::uint16_t SHEET = 156;
constexpr std::uint32_t MAX_REL_ID = 255;
// Limits sheet names and the code name in the workbook properties, counted in UTF-16 units.
constexpr std::uint32_t MAX_NAME = 31;

// Reads the fields in file order: visibility, ID, relationship ID, name. The ID is checked for
// range and then dropped.
Result<SheetInfo, IoError> sheet_entry(Span payload) {
    Bytes bytes(payload);
    auto visibility = bytes.u32();
    if (!visibility) return visibility.error();
    // The caller casts this number to an enum, so values other than 0, 1 and 2 must stop here.
    if (*visibility > 2) return invalid("invalid sheet visibility");
    auto tab_id = bytes.u32();
    if (!tab_id) return tab_id.error();
    if (*tab_id < 1 || *tab_id > 65'535) return invalid("invalid worksheet ID");
    // May be null, which is passed on as an empty optional for the caller to judge together with
    // the visibility.
    auto rel_id = bytes.string(MAX_REL_ID, true);
    if (!rel_id) return rel_id.error();
    auto name = bytes.string(MAX_NAME, false);
    if (!name) return name.error();
    if (auto r = bytes.done(); !r) return r.error();
    return SheetInfo{std::move(**name), std::move(*rel_id), static_cast<std::uint8_t>(*visibility)};
}

// Only the lowest flag bit matters: set means the 1904 system, clear the 1900 one. The theme and
// code name are read just to check that the record is well formed.
Result<orlith_core::date::DateSystem, IoError> date_system(Span payload) {
    Bytes bytes(payload);
    auto flags = bytes.u32();
    if (!flags) return flags.error();
    if (auto theme = bytes.u32(); !theme) return theme.error();
    if (auto code_name = bytes.string(MAX_NAME, false); !code_name) return code_name.error();
    if (auto r = bytes.done(); !r) return r.error();
    return (*flags & 1) ? orlith_core::date::DateSystem::D1904 : orlith_core::date::DateSystem::D1900;
}

}  // namespace

Result<std::vector<SheetInfo>, IoError> workbook(Span part, orlith_model::workbook::Workbook& book,
                                                 ReadReport& report) {
    Records records(part);
    auto first = records.next(report);
    if (!first) return first.error();
    if (!*first || (*first)->type != BOOK_BEGIN || !(*first)->payload.empty()) {
        return invalid("missing part begin record");
    }
    std::vector<SheetInfo> sheets;
    // Two flags tell three states apart: no list yet, list open, list closed. The first bars a
    // second list and the other confines sheet entries to the open one.
    bool list_seen = false;
    bool list_open = false;
    for (;;) {
        auto next = records.next(report);
        if (!next) return next.error();
        if (!*next) return invalid("missing workbook end record");
        const Record& record = **next;
        switch (record.type) {
            case SHEETS_BEGIN:
                if (list_seen) return invalid("duplicate worksheet list");
                if (auto r = Bytes(record.payload).done(); !r) return r.error();
                list_seen = list_open = true;
                break;
            case SHEETS_END:
                if (!list_open) return invalid("unexpected worksheet list end");
                if (auto r = Bytes(record.payload).done(); !r) return r.error();
                list_open = false;
                break;
            case SHEET: {
                if (!list_open) return invalid("worksheet outside the worksheet list");
                // Checked before the entry is parsed, and skipped kinds of sheet count too, since
                // their kind isn't known yet.
                if (sheets.size() >= MAX_SHEETS) return IoError::too_large("XLSB exceeds 1024 sheets");
                auto entry = sheet_entry(record.payload);
                if (!entry) return entry.error();
                sheets.push_back(std::move(*entry));
                break;
            }
            case PROPERTIES: {
                auto system = date_system(record.payload);
                if (!system) return system.error();
                // Without a properties record the book keeps the date system the caller gave it;
                // with several, the last one wins.
                book.date_system = *system;
                break;
            }
            case BOOK_END:
                if (!list_seen || list_open) return invalid("incomplete worksheet list");
                if (auto r = records.end(record.payload.size(), report); !r) return r.error();
                return sheets;
            // Other records are ignored wherever they stand, even inside the sheet list.
            default:
                break;
        }
    }
}

}  // namespace orlith_xlsx::xlsb
