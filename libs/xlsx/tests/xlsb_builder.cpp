/*
 * Builds small XLSB packages in memory for tests. The free functions encode numbers, strings,
 * records and relationship entries as byte strings, and nested calls combine them into whole
 * parts. XlsbBuilder collects sheets and optional parts; build() then adds the matching content
 * types and relationships and zips everything. A sheet's position ties its relationship id, its
 * file name and its workbook entry together, so the two loops over sheets must number them alike.
 */
#include "xlsb_builder.h"

#include <bit>

#include "orlith_xlsx/package/zip_out.h"

namespace orlith_xlsx::testing {

namespace {

constexpr std::string_view REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string bytes_of(std::uint64_t v, int count) {
    // Shifting puts the low byte first whatever the machine's own order: bytes_of(0x1234, 2) gives
    // 34 12.
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

std::string rels_part(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           std::string(body) + "</Relationships>";
}

std::string override_type(std::string_view part, std::string_view type) {
    return "<Override PartName=\"/" + std::string(part) + "\" ContentType=\"" + std::string(type) + "\"/>";
}

std::string part_type(std::string_view kind) {
    if (kind == "worksheet") return "application/vnd.ms-excel.worksheet";
    if (kind == "chartsheet") return "application/vnd.ms-excel.chartsheet";
    return "application/vnd.ms-excel." + std::string(kind);
}

}  // namespace

// The pieces go into the XML unchanged, so callers pass text that is already fit for an attribute.
// An external target is marked as such because it names no part of the package.
std::string rel_xml(std::string_view id, std::string_view kind, std::string_view target, bool external) {
    return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + std::string(REL) + std::string(kind) +
           "\" Target=\"" + std::string(target) + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
}

std::string u16le(std::uint16_t v) { return bytes_of(v, 2); }
std::string u32le(std::uint32_t v) { return bytes_of(v, 4); }
std::string f64le(double v) { return bytes_of(std::bit_cast<std::uint64_t>(v), 8); }

// The count is in UTF-16 units, not bytes or characters, so a surrogate pair counts as two.
std::string wide(std::u16string_view text) {
    std::string out = u32le(static_cast<std::uint32_t>(text.size()));
    for (const char16_t unit : text) out += u16le(unit);
    return out;
}

std::string record(std::uint16_t type, std::string_view payload) {
    std::string out;
    // A type from 128 up takes two bytes: the low seven bits with the top bit set, then the rest.
    // Type 156 becomes 9C 01.
    if (type < 128) {
        out += static_cast<char>(type);
    } else {
        out += static_cast<char>(0x80 | (type & 0x7F));
        out += static_cast<char>(type >> 7);
    }
    std::size_t size = payload.size();
    // The size goes out in groups of seven bits, lowest first, with the top bit set while more
    // follow: 300 becomes AC 02. The check comes at the end so that an empty payload still gets
    // its single zero byte.
    do {
        const auto group = static_cast<unsigned char>(size & 0x7F);
        size >>= 7;
        out += static_cast<char>(size != 0 ? (group | 0x80) : group);
    } while (size != 0);
    return out + std::string(payload);
}

// The payload is 17 bytes: the row index, then 13 zeros.
std::string row(std::uint32_t r) { return record(0, u32le(r) + std::string(9, '\0') + u32le(0)); }

// The layout of value depends on the type, so the caller encodes it to match.
std::string cell_record(std::uint16_t type, std::uint32_t col, std::string_view value) {
    return record(type, u32le(col) + u32le(0) + std::string(value));
}

// The 1 is the length of the tokens, here the lone byte 0x1D, and has to change with them. The
// closing zero says that no extra data follows.
std::string formula_tail() { return u16le(0) + u32le(1) + "\x1D" + u32le(0); }

std::string rich(std::u16string_view text) {
    // Appended rather than `string(1, '\0') + wide(text)`, where g++ 12 at -O3 reports a false -Wrestrict.
    std::string out(1, '\0');
    out += wide(text);
    return out;
}

// The order is fixed: 145 and 146 enclose the rows and cells, 129 and 130 the whole sheet, and
// before_data lands between the two openings.
std::string sheet_part(std::string_view data, std::string_view before_data) {
    return record(129) + std::string(before_data) + record(145) + std::string(data) + record(146) + record(130);
}

// data holds just the row and cell records, since the enclosing ones are added here. Returning the
// builder lets calls be chained.
XlsbBuilder& XlsbBuilder::sheet(std::u16string name, std::string data, std::uint32_t visibility) {
    sheets.push_back({std::move(name), sheet_part(data), "worksheet", visibility});
    return *this;
}

std::string XlsbBuilder::workbook_part() const {
    std::string out = record(131) + book_records + record(143);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const Sheet& s = sheets[i];
        const std::string number = std::to_string(i + 1);
        // A sheet without a part gets 0xFFFFFFFF in place of a string length, which stands for no
        // string at all, as build() writes no relationship for it.
        const std::string id = s.part.empty() ? u32le(0xFFFFFFFF) : wide(u"rId" + std::u16string(number.begin(), number.end()));
        out += record(156, u32le(s.visibility) + u32le(static_cast<std::uint32_t>(i + 1)) + id + wide(s.name));
    }
    return out + record(144) + record(132);
}

std::vector<std::uint8_t> XlsbBuilder::build(std::optional<std::string> workbook) const {
    std::vector<std::pair<std::string, std::string>> parts;
    // The type Excel writes for the workbook part.
    std::string types = override_type("xl/workbook.bin", "application/vnd.ms-excel.sheet.binary.macroEnabled.main");
    std::string book_rels;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Skipping leaves i untouched, so if the second sheet has no part the third is still rId3
        // and sheet3.bin, as workbook_part() expects.
        if (sheets[i].part.empty()) continue;
        const std::string name = "worksheets/sheet" + std::to_string(i + 1) + ".bin";
        parts.emplace_back("xl/" + name, sheets[i].part);
        types += override_type("xl/" + name, part_type(sheets[i].kind));
        book_rels += rel_xml("rId" + std::to_string(i + 1), sheets[i].kind, name);
    }
    if (strings) {
        std::string sst = record(159, u32le(static_cast<std::uint32_t>(strings->size())) +
                                          u32le(static_cast<std::uint32_t>(strings->size())));
        for (const std::u16string& text : *strings) sst += record(19, rich(text));
        parts.emplace_back("xl/sharedStrings.bin", sst + record(160));
        types += override_type("xl/sharedStrings.bin", "application/vnd.ms-excel.sharedStrings");
        book_rels += rel_xml("rIdS", "sharedStrings", "sharedStrings.bin");
    }
    // A given workbook replaces only this part's bytes; the types and relationships still follow
    // from sheets and strings.
    parts.emplace_back("xl/workbook.bin", workbook ? *workbook : workbook_part());
    parts.emplace_back("xl/_rels/workbook.bin.rels", rels_part(book_rels + more_book_rels));
    parts.emplace_back("_rels/.rels",
                       rels_part(package_rels ? *package_rels : rel_xml("rId1", "officeDocument", "xl/workbook.bin")));
    parts.emplace_back("[Content_Types].xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>" +
                           types + "</Types>");
    auto zip = package::ZipOut::make();
    // The list of types is complete only after the other parts, so [Content_Types].xml was added
    // last. Going backwards puts it first in the archive.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) (void)zip.add(it->first, it->second);
    auto archive = std::move(zip).finish();
    // A failed archive comes back as an empty vector, which the caller can tell by its size.
    return archive ? std::move(*archive) : std::vector<std::uint8_t>();
}

}  // namespace orlith_xlsx::testing
