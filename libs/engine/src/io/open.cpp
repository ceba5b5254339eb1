/*
 * Turns the bytes of a file into a workbook with warnings, judging by content first and by the
 * path's extension second. open_bytes_with_password sniffs the bytes and sends unencrypted ones
 * straight to open_classified. Encrypted ones are decrypted, sniffed again in open_decrypted and
 * then take the same route. Formats are read through the callables in Readers, and their failures
 * come back as messages for the user.
 */
#include "orlith_engine/io/open.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_core/cell_text.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/io/file_kind.h"
#include "orlith_engine/io/path_name.h"
#include "orlith_xlsx/sniff/sniff.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_engine::io {
namespace {

namespace sniff = orlith_xlsx::sniff;
using orlith_core::fail;
using orlith_core::Result;
using orlith_model::workbook::Workbook;
using Reader = std::function<Readers::Import(Bytes)>;

// Counted in characters, not bytes; first_chars() applies it.
constexpr std::size_t MAX_SHEET_NAME = 31;

std::string quoted(std::string_view path) { return "'" + std::string(path) + "'"; }

// `verb` only words the error message; it has no effect on the reading.
Result<Opened> read_package(const Reader& reader, Bytes bytes, std::string_view verb, std::string_view path) {
    auto read = reader(bytes);
    if (!read) return fail("We can't " + std::string(verb) + " " + quoted(path) + ": " + read.error().display());
    // The initializers run left to right and the move takes only the workbook, so the report can
    // still be asked for its warnings.
    return Opened{std::move(read->workbook), read->report.warnings()};
}

// `delimiter` 0 has the reader pick one; a tab-separated file forgets the tab so that
// a later CSV save writes commas.
Result<Opened> delimited(const Readers& readers, Bytes bytes, std::string_view path, std::uint8_t delimiter) {
    auto read = readers.read_csv(bytes, delimited_options(delimiter));
    if (!read) return fail(read.error().display());
    std::vector<std::string> warnings;
    // Lost rows or shortened texts do not fail the opening; they are reported as warnings beside
    // the workbook.
    if (read->truncated()) warnings.emplace_back(orlith_xlsx::csv::TRUNCATED_WARNING);
    if (read->texts_cut > 0) warnings.push_back(orlith_core::cell_text::cut_warning(read->texts_cut));
    Workbook wb = std::move(read->workbook);
    if (delimiter == '\t') wb.csv_delimiter.reset();
    // Delimited text carries no sheet name, so the sheet is named after the file.
    rename_first_sheet(wb, path);
    return Opened{std::move(wb), std::move(warnings)};
}

}  // namespace

// Kept out of the unnamed namespace: delimited() above already calls it through the declaration in
// the header.
orlith_xlsx::csv::CsvOptions delimited_options(std::uint8_t delimiter) {
    orlith_xlsx::csv::CsvOptions options;
    options.parse_values = true;
    options.quote = '"';
    options.delimiter = delimiter;
    return options;
}

namespace {

Result<Opened> native(const Readers& readers, Bytes bytes, const orlith_core::json::Progress& progress) {
    // A view of the caller's bytes, not a copy, so they must stay alive until open_json returns.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto read = readers.open_json(text, progress);
    if (!read) return fail("not a Plenara Zarara JSON workbook: " + read.error());
    return Opened{std::move(*read), {}};
}

// A recognized content type wins over the extension: a binary .xls workbook renamed to .csv is
// still read as .xls. Only content that the first switch does not settle goes on to the extension.
// `progress` reaches the JSON reader alone.
Result<Opened> open_classified(std::string_view path, Bytes bytes, std::uint8_t content, const Readers& readers,
                               const orlith_core::json::Progress& progress = {}) {
    switch (content) {
        case sniff::PACKAGE: return read_package(readers.read_xlsx, bytes, "open", path);
        case sniff::XLSB: return read_package(readers.read_xlsb, bytes, "import", path);
        case sniff::ODS: return read_package(readers.read_ods, bytes, "import", path);
        case sniff::XLS: return read_package(readers.read_xls, bytes, "open", path);
        case sniff::OTHER_COMPOUND:
            return fail(quoted(path) +
                        " is a legacy binary file but not an Excel workbook (no workbook stream). Plenara Zarara "
                        "can't open it.");
        default: break;
    }
    const auto kind = from_path(path);
    // An unknown or absent extension is no error; the bytes are read as delimited text and the
    // reader picks the delimiter.
    if (!kind) return delimited(readers, bytes, path, 0);
    switch (*kind) {
        case FileKind::Xlsb: return read_package(readers.read_xlsb, bytes, "import", path);
        case FileKind::Ods: return read_package(readers.read_ods, bytes, "import", path);
        case FileKind::Xlsx:
            // Plain text under an .xlsx name is read as delimited text. Other unrecognized content
            // still goes to the package reader, whose error then reaches the user.
            if (content != sniff::TEXT) return read_package(readers.read_xlsx, bytes, "open", path);
            return delimited(readers, bytes, path, 0);
        case FileKind::Json: return native(readers, bytes, progress);
        case FileKind::Tsv: return delimited(readers, bytes, path, '\t');
        // These have no reader of their own at this point: an .xls that was a real binary workbook
        // has already returned from the first switch.
        case FileKind::Xls:
        case FileKind::Csv:
        case FileKind::Html: break;
    }
    return delimited(readers, bytes, path, 0);
}

// Covers the three kinds of decryption error in turn. The last is taken with std::get, which
// throws if the error holds another alternative, so a new kind needs its own branch before it.
std::string decrypt_message(const Readers::DecryptError& error, std::string_view path) {
    namespace crypto = orlith_xlsx::crypto;
    if (std::holds_alternative<crypto::WrongPassword>(error)) {
        return "The password is incorrect. Check that Caps Lock is off and try again.";
    }
    if (const auto* unsupported = std::get_if<crypto::Unsupported>(&error)) {
        return quoted(path) + " uses " + unsupported->text +
               " encryption, which Plenara Zarara can't open yet. Remove the password in Excel and try again.";
    }
    return "We can't open " + quoted(path) + ": the encrypted file is damaged (" +
           std::get<crypto::Damaged>(error).text + ").";
}

// The characters Excel refuses in sheet names. All are ASCII, so testing single bytes cannot hit
// the inside of a multibyte UTF-8 character.
bool forbidden_in_sheet_name(char c) {
    return c == '*' || c == '/' || c == ':' || c == '?' || c == '[' || c == '\\' || c == ']';
}

// The first `count` characters of valid UTF-8 text.
std::string_view first_chars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    // decode moves `pos` past one whole character, so the cut never splits one: 40 two-byte
    // letters with a count of 31 give 62 bytes.
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) orlith_core::utf8::decode(text, pos);
    return text.substr(0, pos);
}

// The password the format gives a file that is only protected against changes.
constexpr std::string_view DEFAULT_PASSWORD = "VelvetSweatshop";

Result<Opened> open_decrypted(std::string_view path, Bytes plain, const Readers& readers) {
    // Decryption says nothing about what was inside, so the plain bytes are sniffed afresh. A
    // second encrypted layer is refused instead of being unwrapped again.
    const std::uint8_t inner = readers.sniff(plain);
    if (inner == sniff::ENCRYPTED) {
        return fail("We can't open " + quoted(path) + ": the encrypted file is damaged (it holds another encrypted file).");
    }
    auto opened = open_classified(path, plain, inner, readers);
    // Put at the front, so the user sees it before the reader's own warnings.
    if (opened) opened->warnings.insert(opened->warnings.begin(), std::string(PROTECTED_WARNING));
    return opened;
}

}  // namespace

Result<Opened> open_plain(std::string_view path, Bytes bytes, const Readers& readers) {
    return open_classified(path, bytes, readers.sniff(bytes), readers);
}

// No password means that none has been given yet, which is different from an empty one: an empty
// password is tried like any other.
Result<Opened> open_bytes_with_password(std::string_view path, Bytes bytes, std::optional<std::string_view> password,
                                        const Readers& readers, const orlith_core::json::Progress& progress) {
    const std::uint8_t content = readers.sniff(bytes);
    if (content != sniff::ENCRYPTED) return open_classified(path, bytes, content, readers, progress);
    if (!password) {
        // Checked before a password is asked for, so a damaged file or an unsupported encryption
        // is reported at once, where no password would help.
        const auto check = readers.check_encryption(bytes);
        if (!check) return fail(decrypt_message(check.error(), path));
        // A file only protected against changes opens without asking, as in other programs.
        if (auto plain = readers.decrypt(bytes, DEFAULT_PASSWORD)) return open_decrypted(path, *plain, readers);
        return fail(quoted(path) + " is password-protected. Enter its password to open it.");
    }
    // A given password is the only one tried; the default one is not used as a fallback.
    const auto plain = readers.decrypt(bytes, *password);
    if (!plain) return fail(decrypt_message(plain.error(), path));
    return open_decrypted(path, *plain, readers);
}

// Names the first sheet after the file, within Excel's rules for sheet names: "Costs [new].csv"
// gives "Costs new". If nothing usable is left, the sheet keeps the name it has.
void rename_first_sheet(Workbook& wb, std::string_view path) {
    std::string_view base = "Sheet1";
    if (const auto name = last_component(path)) {
        const std::string_view s = stem(*name);
        // first_chars() needs valid UTF-8, so a name that is not valid falls back to "Sheet1".
        if (!orlith_xlsx::xml::first_invalid_utf8(s)) base = s;
    }
    std::string kept;
    std::copy_if(base.begin(), base.end(), std::back_inserter(kept), [](char c) { return !forbidden_in_sheet_name(c); });
    // Cut before the apostrophes are stripped: the cut itself can leave one at the end, and a
    // sheet name may not begin or end with one.
    std::string_view name = first_chars(kept, MAX_SHEET_NAME);
    while (name.starts_with('\'')) name.remove_prefix(1);
    while (name.ends_with('\'')) name.remove_suffix(1);
    // Excel reserves "History" in any letter case.
    if (name.empty() || orlith_core::utf8::eq_ignore_ascii_case(name, "history")) return;
    if (auto* sheet = wb.sheet_mut(0)) sheet->name = std::string(name);
}

}  // namespace orlith_engine::io
