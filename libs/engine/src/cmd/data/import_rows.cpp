/*
 * Turns the raw bytes of an import into JSON rows along one of two paths, picked by the first
 * character that is not white space. A "[" sends the text through the JSON parser: the keys of its
 * objects are gathered first to form the header, then each element is laid out under them. Other
 * text goes through the CSV reader into a sheet, whose used range is copied out cell by cell. Both
 * paths hold rows times columns against one cell budget before they build the output rows, and
 * both hand refusals back as an EngineError.
 */
#include "cmd/data/import_rows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "cmd/data/value_text.h"
#include "orlith_core/cell_text.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/io/open.h"
#include "orlith_engine/request_line.h"
#include "orlith_xlsx/csv/read_csv.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::Result;
using orlith_core::value::Value;

// Both import commands report JSON faults under this one name.
constexpr std::string_view JSON_COMMAND = "data.getData";

// The view borrows the bytes, so it lasts only as long as the caller's buffer.
std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool starts_json(std::string_view text) {
    // The loop has no step of its own: decode moves `pos` past the character it reads. Empty or
    // all-blank text falls out of it and takes the delimited path.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = orlith_core::utf8::decode(text, pos);
        if (!orlith_core::utf8::is_white_space(c)) return c == U'[';
    }
    return false;
}

// The parser's description without its "[json.exception…] " tag and with its
// position moved to the end: "parse error: … at line 1 column 2".
std::string json_fault(std::string_view what) {
    if (what.starts_with('[')) {
        if (const auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    std::string text(what);
    constexpr std::string_view AT_LINE = " at line ";
    constexpr std::string_view COLUMN = ", column ";
    const auto at = text.find(AT_LINE);
    // A fault without a position, or with one in another shape, is returned as it stands after the
    // tag is gone.
    if (at == std::string::npos) return text;
    const auto comma = text.find(COLUMN, at);
    const auto colon = comma == std::string::npos ? std::string::npos : text.find(':', comma);
    if (colon == std::string::npos) return text;
    const std::size_t line_at = at + AT_LINE.size();
    const std::size_t column_at = comma + COLUMN.size();
    const std::string line = text.substr(line_at, comma - line_at);
    const std::string column = text.substr(column_at, colon - column_at);
    text.erase(at, colon - at);
    return text + " at line " + line + " column " + column;
}

// Rows times columns past the CSV reader's own cell budget are refused before
// they are built: a few bytes of JSON or two far-apart fields can ask for billions.
static_assert(orlith_xlsx::csv::CELL_BUDGET == 16'777'216, "the message below names the budget");
std::optional<EngineError> too_many_cells(std::uint64_t rows, std::uint64_t cols) {
    // Dividing the budget keeps huge counts from overflowing a product, and the floor of 1 avoids
    // dividing by zero when there are no columns. Three columns allow 16777216 / 3 = 5592405 rows.
    if (rows <= orlith_xlsx::csv::CELL_BUDGET / std::max<std::uint64_t>(cols, 1)) return std::nullopt;
    return EngineError(EngineError::Message{
        orlith_xlsx::IoError::too_large("the text holds more than 16,777,216 cells").display()});
}

Result<ImportRows, EngineError> json_rows(std::string_view raw) {
    std::string lossy;
    // Invalid UTF-8 is repaired into `lossy`, which is declared outside this block because `raw`
    // points into it until the parse is done.
    if (!orlith_core::utf8::valid(raw)) {
        orlith_xlsx::xml::append_lossy(raw, lossy);
        raw = lossy;
    }
    // Checked on the text itself, so a document past the nesting limit is refused before a tree is
    // built for it.
    if (nested_too_deeply(raw))
        return bad(JSON_COMMAND, "nested deeper than " + std::to_string(MAX_REQUEST_NESTING) + " levels");
    json array;
    try {
        array = json::parse(raw);
    } catch (const json::exception& error) {
        return bad(JSON_COMMAND, json_fault(error.what()));
    }
    if (!array.is_array()) return bad(JSON_COMMAND, "the text is not a JSON array");

    json headers = json::array();
    std::vector<std::string> seen;  // in first-seen order
    std::unordered_set<std::string> known;
    // json keeps an object's members sorted by key, so the keys of one element arrive in that
    // order, not in the order of the text: [{"b":1},{"c":2,"a":3}] gives b, a, c.
    for (const json& element : array) {
        if (!element.is_object()) continue;
        for (const auto& member : element.items())
            if (known.insert(member.key()).second) seen.push_back(member.key());
    }
    // The extra row is the header.
    if (auto refused = too_many_cells(array.size() + 1, seen.size())) return *refused;
    for (const std::string& key : seen) headers.push_back(key);

    ImportRows out;
    // An array without objects, such as [1,2], has no keys: the header and both rows are then
    // empty arrays while `cols` stays 1.
    out.cols = std::max<std::size_t>(1, seen.size());
    out.rows.push_back(std::move(headers));
    for (json& element : array) {
        json row = json::array();
        for (const std::string& key : seen) {
            // An element that is not an object still takes a row, filled with nulls, so output
            // rows keep step with the array.
            if (!element.is_object()) {
                row.push_back(nullptr);
                continue;
            }
            const auto found = element.find(key);
            // The text is cut in place through the reference, so this has to run before the value
            // is moved out below.
            if (found != element.end() && found->is_string() && orlith_core::cell_text::cut(found->get_ref<std::string&>()))
                ++out.texts_cut;
            // Moving is fine because `seen` holds each key once, so no member is read again after
            // it has been emptied.
            row.push_back(found == element.end() ? json(nullptr) : std::move(*found));
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

Result<std::uint8_t, EngineError> delimiter_for(std::string_view text, const json& params) {
    if (const auto given = str_param(params, "delimiter"); given && !given->empty()) {
        // Only the first byte of a given delimiter counts: ";|" means ";". A missing or empty one
        // leaves the choice to the first line.
        const auto first = static_cast<unsigned char>(given->front());
        // Its low byte alone would split other characters' UTF-8 sequences apart.
        if (first >= 0x80) return bad("delimiter", "the delimiter must be an ASCII character");
        return first;
    }
    // Without a line break find returns npos, and substr then takes the whole text as the first
    // line.
    const std::string_view first_line = text.substr(0, text.find('\n'));
    return first_line.find('\t') == std::string_view::npos ? std::uint8_t(',') : std::uint8_t('\t');
}

json cell_json(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Empty: return nullptr;
        // JSON has no NaN or infinity, so such numbers are written as null.
        case Value::Kind::Number: return std::isfinite(value.as_number()) ? json(value.as_number()) : json(nullptr);
        case Value::Kind::Bool: return value.as_bool();
        case Value::Kind::Error: return value.display();
        case Value::Kind::Text:
        case Value::Kind::Array: break;
    }
    return value_text(value);
}

Result<ImportRows, EngineError> delimited_rows(std::span<const std::uint8_t> bytes, const json& params) {
    const auto delimiter = delimiter_for(as_text(bytes), params);
    if (!delimiter) return delimiter.error();
    auto read = orlith_xlsx::csv::read_csv(bytes, io::delimited_options(*delimiter));
    if (!read) return EngineError(EngineError::Message{read.error().display()});
    const orlith_model::sheet::Sheet* sheet = read->workbook.sheet(0);
    // A missing sheet and a sheet without used cells end in the same message.
    const auto used = sheet == nullptr ? std::nullopt : sheet->used_range();
    if (!used) return EngineError(EngineError::Message{"The file is empty."});

    ImportRows out;
    out.truncated = read->truncated();
    out.texts_cut = read->texts_cut;
    // Counted from the used range's own start, both ends included: columns 2 to 4 give 3, and
    // unused columns before them are dropped.
    out.cols = std::size_t{used->end.col} - used->start.col + 1;
    if (auto refused = too_many_cells(std::uint64_t{used->end.row} - used->start.row + 1, out.cols)) return *refused;
    for (std::uint32_t r = used->start.row; r <= used->end.row; ++r) {
        json row = json::array();
        for (std::uint32_t c = used->start.col; c <= used->end.col; ++c) row.push_back(cell_json(sheet->value(r, c)));
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace

Result<ImportRows, EngineError> import_rows(std::span<const std::uint8_t> bytes, const json& params) {
    // `params` is read only on the delimited path, so a given delimiter does not stop a text
    // starting with "[" from being read as JSON.
    if (starts_json(as_text(bytes))) return json_rows(as_text(bytes));
    return delimited_rows(bytes, params);
}

}  // namespace orlith_engine::cmd::data
