#include "orlith_xlsx/xls/globals.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "orlith_core/cell_text.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/xls/invalid.h"
#include "orlith_xlsx/xls/shared_strings.h"
#include "stop.h"

namespace orlith_xlsx::xls {

namespace {

using records::BOF;
using records::Cursor;
using records::EOF_;

constexpr std::uint16_t BIFF8 = 0x0600;
constexpr std::uint16_t BIFF5 = 0x0500;
constexpr std::uint16_t GLOBALS = 0x0005;

constexpr std::array<std::string_view, 14> BUILTIN_NAMES{
    "Consolidate_Area", "Auto_Open",       "Auto_Close",   "Extract",        "Database",
    "Criteria",         "Print_Area",      "Print_Titles", "Recorder",       "Data_Form",
    "Auto_Activate",    "Auto_Deactivate", "Sheet_Title",  "_FilterDatabase"};

constexpr std::string_view SHORT_FORMAT =
    "Some number formats were shorter than their declared length; the characters present were kept.";

void bound_sheet(Cursor& c, Globals& g) {
    if (g.bound_sheets.size() >= MAX_BOUND_SHEETS) throw Stop{IoError::too_large("XLS: too many sheets")};
    BoundSheet sheet;
    sheet.position = must(c.u32());
    for (const BoundSheet& other : g.bound_sheets) {
        if (other.position == sheet.position) throw Stop{invalid("two sheets point at the same substream")};
    }
    const std::uint8_t state = must(c.u8()) & 3;
    sheet.visibility = std::min<std::uint8_t>(state, 2);
    sheet.kind = must(c.u8());
    sheet.name = must(c.short_string());
    g.links.sheets.emplace_back(sheet.name);
    g.bound_sheets.push_back(std::move(sheet));
}

void format(Cursor& c, Globals& g, Budget& budget, ReadReport& report) {
    const std::uint16_t index = must(c.u16());
    std::uint32_t count = must(c.u16());
    const bool high = (must(c.u8()) & 1) != 0;
    const std::uint64_t available = high ? c.remaining() / 2 : c.remaining();
    if (available < count) {
        report.warn(std::string(SHORT_FORMAT));
        count = static_cast<std::uint32_t>(available);
    }
    std::string code = must(c.chars(count, high));
    must(budget.text(code.size()));
    g.number_formats[index] = std::move(code);
}

void extern_sheet(Cursor& c, Globals& g) {
    const std::uint64_t count = std::min<std::uint64_t>(must(c.u16()), c.remaining() / 6);
    auto& entries = g.links.extern_sheets;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint16_t supbook = must(c.u16());
        const std::uint16_t first = must(c.u16());
        const std::uint16_t last = must(c.u16());
        // Tokens index entries with 16 bits: later ones cannot be reached.
        if (entries.size() < MAX_LINKS) entries.push_back({supbook, first, last});
    }
}

void supbook(Cursor& c, Globals& g) {
    must(c.u16());
    const std::uint16_t kind = must(c.u16());
    if (g.links.supbooks.size() >= MAX_LINKS) return;
    using Book = formula::Links::Book;
    g.links.supbooks.push_back({kind == 0x0401 ? Book::Self : kind == 0x3A01 ? Book::AddIn : Book::External, {}});
}

void extern_name(Cursor& c, Globals& g) {
    must(c.u16());
    must(c.skip(4));
    std::string name = must(c.short_string());
    if (g.links.supbooks.empty() || g.links.supbooks.back().names.size() >= MAX_LINKS) return;
    g.links.supbooks.back().names.emplace_back(name);
}

// The BOF checks of the stream's first record.
void first_bof(records::Records& reader) {
    const auto record = must(reader.next_record());
    if (!record) throw Stop{invalid("empty Workbook stream")};
    if (record->id != BOF) throw Stop{invalid("a substream does not start with a BOF record")};
    Cursor c(record->pieces());
    const std::uint16_t version = must(c.u16());
    const std::uint16_t type = must(c.u16());
    if (version == BIFF5) throw Stop{invalid(BIFF5_REFUSAL)};
    if (version != BIFF8) throw Stop{invalid("unsupported BIFF version (only Excel 97-2003 BIFF8 files are read)")};
    if (type != GLOBALS) throw Stop{invalid("the Workbook stream does not start with the workbook globals")};
}

// Once here, however many cells show a string.
void cut_shared_strings(Globals& g) {
    g.shared_strings_cut.assign(g.shared_strings.size(), false);
    for (std::size_t i = 0; i < g.shared_strings.size(); ++i) {
        const std::string_view text = g.shared_strings[i].view();
        if (!orlith_core::cell_text::too_long(text)) continue;
        const std::string_view kept = orlith_core::utf8::first_chars(text, orlith_core::cell_text::MAX_CHARS);
        g.shared_strings[i] = orlith_core::SharedStr(kept);
        g.shared_strings_cut[i] = true;
    }
}

}  // namespace

orlith_core::Result<Lbl, IoError> label(Cursor& c) try {
    Lbl lbl;
    const std::uint16_t flags = must(c.u16());
    must(c.skip(1));
    const std::uint8_t length = must(c.u8());
    const std::uint16_t cce = must(c.u16());
    must(c.skip(2));
    lbl.sheet = must(c.u16());
    must(c.skip(4));
    const bool high = (must(c.u8()) & 1) != 0;
    lbl.name = must(c.chars(length, high));
    lbl.hidden = (flags & 0x0001) != 0;
    lbl.macro = (flags & 0x000A) != 0;
    lbl.builtin = (flags & 0x0020) != 0;
    if (lbl.builtin) {
        std::size_t pos = 0;
        const char32_t code = lbl.name.empty() ? 0 : orlith_core::utf8::decode(lbl.name, pos);
        lbl.builtin_code = static_cast<std::uint8_t>(std::min<char32_t>(code, 255));
        if (lbl.builtin_code < BUILTIN_NAMES.size()) lbl.name = BUILTIN_NAMES[lbl.builtin_code];
    }
    std::vector<std::uint8_t> rest = c.rest();
    const std::size_t split = std::min<std::size_t>(cce, rest.size());
    lbl.extra.assign(rest.begin() + static_cast<std::ptrdiff_t>(split), rest.end());
    rest.resize(split);
    lbl.formula = std::move(rest);
    return lbl;
} catch (const Stop& stop) {
    return stop.error;
}

orlith_core::Result<Globals, IoError> read_globals(records::Bytes stream, Budget& budget, ReadReport& report) try {
    records::Records reader(stream);
    first_bof(reader);
    must(budget.record());
    Globals g;
    while (auto record = must(reader.next_record())) {
        must(budget.record());
        Cursor c(record->pieces());
        switch (record->id) {
            case EOF_: return g;
            case 0x000E: g.precision_as_displayed = must(c.u16()) == 0; break;
            case 0x0017: extern_sheet(c, g); break;
            case 0x0018:
                if (g.labels.size() < MAX_LABELS) {
                    Lbl lbl = must(label(c));
                    g.links.names.push_back({orlith_core::SharedStr(lbl.name), false});
                    g.labels.push_back(std::move(lbl));
                }
                break;
            case 0x0022: g.date1904 = must(c.u16()) == 1; break;
            case 0x0023: extern_name(c, g); break;
            case 0x002F: throw Stop{invalid(ENCRYPTED_REFUSAL)};
            case 0x0085: bound_sheet(c, g); break;
            case 0x00E0:
                must(c.u16());
                if (g.cell_formats.size() < MAX_CELL_FORMATS) g.cell_formats.push_back(must(c.u16()));
                break;
            case 0x00FC:
                g.shared_strings = must(shared_strings(c, budget));
                cut_shared_strings(g);
                break;
            case 0x01AE: supbook(c, g); break;
            case 0x041E: format(c, g, budget, report); break;
            default: break;
        }
    }
    return g;
} catch (const Stop& stop) {
    return stop.error;
}

}  // namespace orlith_xlsx::xls
