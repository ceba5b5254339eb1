/*
 * Splits the texts of one column into pieces and writes them side by side from a destination cell.
 * The parameters are first read into a Split, which cuts either at delimiters or at fixed
 * character positions. Every row is cut and the size of the result checked before the transaction
 * starts, so a result that doesn't fit leaves the sheet as it was. The pieces then go through the
 * same input reading as typed text.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// How the command splits: at delimiters, or at positions when "fixedWidths" is a list.
struct Split {
    std::vector<char32_t> delimiters;
    // Having a value here, even an empty list, selects splitting by position, and the delimiters
    // and the qualifier are then ignored.
    std::optional<std::vector<std::uint64_t>> positions;
    bool treat_consecutive = false;
    char32_t qualifier = U'"';

    std::vector<std::string> pieces(std::string_view text) const {
        return positions ? split_fixed(text, *positions)
                         : split_delimited(text, delimiters, treat_consecutive, qualifier);
    }
};

// Just the first character counts, decoded as UTF-8, so a longer string is cut down to it. An
// empty string or another JSON type gives nothing.
std::optional<char32_t> first_char(const json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
    std::size_t pos = 0;
    return orlith_core::utf8::decode(value.get_ref<const std::string&>(), pos);
}

Split read_split(const json& params) {
    Split split;
    // A missing key reads as JSON null, which fails each type test below and so leaves the default
    // in place.
    const auto get = [&](const char* key) { return params.is_object() && params.contains(key) ? params[key] : json(); };
    const json delimiters = get("delimiters");
    // The tab is the default when "delimiters" isn't a list. An empty list means no delimiter at
    // all, while "other" is added to whichever set was chosen.
    if (!delimiters.is_array()) split.delimiters.push_back(U'\t');
    else
        for (const auto& item : delimiters)
            if (const auto c = first_char(item)) split.delimiters.push_back(*c);
    if (const auto other = first_char(get("other"))) split.delimiters.push_back(*other);
    if (const json widths = get("fixedWidths"); widths.is_array()) {
        split.positions.emplace();
        // The numbers are used as cut positions counted from the start of the text, not as widths
        // to be added up. Negative and non-integer items are skipped.
        for (const auto& item : widths)
            if (item.is_number_unsigned() || (item.is_number_integer() && item.get<std::int64_t>() >= 0))
                split.positions->push_back(item.get<std::uint64_t>());
    }
    if (const json flag = get("treatConsecutive"); flag.is_boolean()) split.treat_consecutive = flag.get<bool>();
    split.qualifier = first_char(get("textQualifier")).value_or(U'"');
    return split;
}

std::string cell_text(const orlith_core::value::Value& value) {
    if (value.is_error()) return value.display();
    // A value that has no text form counts as empty, so its row still yields one piece.
    auto text = value.to_text();
    return text ? std::move(text).value() : std::string();
}

}  // namespace

// Walks the text once, one character at a time. A qualifier opens or closes a quoted stretch
// anywhere in a piece and is itself dropped, so a,"b,c",d gives a / b,c / d. If the quote isn't
// closed, the rest of the text belongs to the last piece, delimiters included. There is at least
// one piece, even for an empty text.
std::vector<std::string> split_delimited(std::string_view text, std::span<const char32_t> delimiters,
                                         bool treat_consecutive, char32_t qualifier) {
    std::vector<std::string> pieces;
    std::string piece;
    bool quoted = false;
    bool after_delimiter = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = orlith_core::utf8::decode(text, pos);
        if (c == qualifier) {
            if (!quoted) {
                quoted = true;
                continue;
            }
            if (pos >= text.size()) break;
            // Looks ahead with a separate position, so that the next character is consumed only if
            // it is a second qualifier. Two in a row inside quotes stand for one: "a""b" gives
            // a"b.
            std::size_t next = pos;
            if (orlith_core::utf8::decode(text, next) == qualifier) {
                piece.append(text.substr(start, pos - start));
                pos = next;
                continue;
            }
            // The quote closes; the character after it is read as unquoted.
            quoted = false;
            continue;
        }
        if (!quoted && std::ranges::find(delimiters, c) != delimiters.end()) {
            // With treat_consecutive, a,,b gives a / b instead of a / (empty) / b. A delimiter at
            // the very start still makes an empty first piece, because after_delimiter begins as
            // false.
            if (!(treat_consecutive && after_delimiter)) pieces.push_back(std::exchange(piece, std::string()));
            after_delimiter = true;
            continue;
        }
        piece.append(text.substr(start, pos - start));
        after_delimiter = false;
    }
    // What follows the last delimiter is a piece too, so "a," ends with an empty one.
    pieces.push_back(std::move(piece));
    return pieces;
}

// Positions count characters while substr needs bytes, so the start of each character is noted
// first: for "aéb" the offsets are 0, 1, 3 and 4. The text "abcdef" with positions 2 and 4 gives
// ab / cd / ef, each trimmed.
std::vector<std::string> split_fixed(std::string_view text, std::span<const std::uint64_t> positions) {
    std::vector<std::size_t> offsets;  // byte offset of each character, then the end
    for (std::size_t pos = 0; pos < text.size();) {
        offsets.push_back(pos);
        orlith_core::utf8::decode(text, pos);
    }
    offsets.push_back(text.size());
    const std::uint64_t n = offsets.size() - 1;
    std::vector<std::uint64_t> cuts{0};
    // A position at or past the end is dropped, which avoids an empty last piece: "abcdef" with 2
    // and 9 gives ab / cdef.
    for (const std::uint64_t at : positions)
        if (at < n) cuts.push_back(at);
    cuts.push_back(n);
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const std::uint64_t a = cuts[i];
        const std::uint64_t b = cuts[i + 1];
        // Positions are taken in the order given. With 4 and then 2 the cuts run 0, 4, 2, 6, and
        // the backward step becomes an empty piece, since subtracting its offsets would wrap
        // around.
        if (a > b) {
            pieces.emplace_back();
            continue;
        }
        pieces.emplace_back(orlith_core::utf8::trim(text.substr(offsets[a], offsets[b] - offsets[a])));
    }
    return pieces;
}

CommandResult text_to_columns(Session& session, const json& params) {
    const auto sheet_index = target_sheet(session, params);
    if (!sheet_index) return sheet_index.error();
    const auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    // Of several ranges the first is used, and of that range the loop below reads just the first
    // column.
    const RangeRef range = ranges->empty() ? RangeRef{} : ranges->front();
    const auto destination = cell_param_on(session, params, "destination", *sheet_index);
    if (!destination) return destination.error();
    const CellRef to = destination->value_or(range.start);
    const Split split = read_split(params);

    const auto* sheet = session.active_doc()->wb->sheet(*sheet_index);
    if (!sheet) return EngineError(EngineError::Message{"no such sheet"});
    // Every row is split before anything is written, so no piece is read back.
    std::vector<std::vector<std::string>> rows;
    std::size_t widest = 0;
    for (std::uint32_t row = range.start.row; row <= range.end.row; ++row) {
        rows.push_back(split.pieces(cell_text(sheet->value(row, range.start.col))));
        widest = std::max(widest, rows.back().size());
    }
    // Each row has at least one piece, so the widest count is 1 or more and the subtraction can't
    // wrap. The sums are made in 64 bits. MAX_COL is the last valid index: two pieces starting
    // there are refused, one still fits.
    if (std::uint64_t{to.col} + widest - 1 > orlith_core::addr::MAX_COL ||
        std::uint64_t{to.row} + rows.size() - 1 > orlith_core::addr::MAX_ROW)
        return EngineError(EngineError::Message{"Text to Columns would put cells past the end of the worksheet."});

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(*sheet_index);
        if (!target) return target.error();
        // Each row writes as many cells as it has pieces, so cells to the right of a short row
        // keep what they held.
        for (std::uint32_t j = 0; j < rows.size(); ++j)
            for (std::uint32_t k = 0; k < rows[j].size(); ++k) {
                const CellRef at{to.row + j, to.col + k};
                auto cell = edit::input_to_cell(rows[j][k], *sheet_index, at.row, at.col, ctx.wb);
                // A piece that gives no cell, such as an empty one, or that can't be read clears
                // its target, and that counts as a change as well.
                if (cell && *cell)
                    (*target)->set_cell(at.row, at.col, std::move(**cell));
                else
                    (*target)->remove_cell(at.row, at.col);
                ctx.changed.emplace_back(*sheet_index, at);
            }
        return json();
    });
}

}  // namespace orlith_engine::cmd::data
