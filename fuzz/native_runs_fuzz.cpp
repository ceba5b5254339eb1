// libFuzzer target: the text runs of a native document, and the run properties it keeps
// as markup, saved as a package. A document the reader takes saves to a package that
// reads back, its shared strings parse, and every cell shows the text it showed before.
// Input: pieces cut at 0x01 bytes: A1's text, then one byte per run (its length in the
// low seven bits, the high bit a bold field), then each run's properties.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fail.h"
#include "pieces.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "orlith_xlsx/xml/parse.h"

namespace {

using orlith_core::value::Value;
using orlith_fuzz::fail;

constexpr std::size_t MAX_RUNS = 6;

std::string json_text(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A1 the fuzzed text, A2 and B1 texts of their own (one equal to A1's), then A1's runs.
std::string document(std::string_view input) {
    const auto piece = orlith_fuzz::pieces(input, 2 + MAX_RUNS);
    auto book = orlith_model::workbook::Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::from(piece[0]));
    book.sheet_mut(0)->set_value(1, 0, Value::from("Total"));
    book.sheet_mut(0)->set_value(0, 1, Value::from(piece[0]));
    std::string text;
    if (!orlith_model::doc::write(book, text)) fail("a workbook that cannot be written as a document", input);
    std::string runs;
    for (std::size_t k = 0; k < piece[1].size() && k < MAX_RUNS; ++k) {
        const auto byte = static_cast<unsigned char>(piece[1][k]);
        runs += std::string(k ? ", " : "") + "{\"length\": " + std::to_string(byte & 0x7F) +
                ((byte & 0x80) ? ", \"bold\": true" : "") + ", \"properties\": " + json_text(piece[2 + k]) + "}";
    }
    text.insert(text.find("\"sheets\""),
                R"("text_runs": [{"sheet": 0, "cell": {"row": 0, "col": 0}, "runs": [)" + runs + "]}],\n");
    return text;
}

std::string shared_strings(const std::vector<std::uint8_t>& bytes) {
    auto package = orlith_xlsx::package::Package::open(bytes);
    if (!package) return {};
    auto part = package->read_limited("xl/sharedStrings.xml", 1 << 22);
    return part && *part ? **part : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto book = orlith_model::doc::open(document(input));
    if (!book) return 0;
    const auto bytes = orlith_xlsx::write::write_xlsx(*book, orlith_xlsx::XlsxKind::Xlsx);
    if (!bytes) fail("a document that cannot be saved: " + bytes.error().display(), input);
    const std::string strings = shared_strings(*bytes);
    if (!strings.empty() && !orlith_xlsx::xml::parse(strings)) fail("shared strings that do not parse", strings);
    const auto back = orlith_xlsx::read::read_xlsx(*bytes);
    if (!back) fail("a saved document that does not read back: " + back.error().display(), input);
    const auto& before = *book->sheet(0);
    const auto& after = *back->workbook.sheet(0);
    if (before.cells.len() != after.cells.len()) fail("a saved document with other cells", strings);
    for (const auto entry : before.cells.iter()) {
        const auto& [row, col] = entry.pos;
        if (after.value(row, col).display() != entry.cell.value.display())
            fail("the text of " + entry.pos.a1() + " changed by the save", strings);
    }
    return 0;
}
