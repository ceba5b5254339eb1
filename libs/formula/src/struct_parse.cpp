/*
 * Turns the text inside the brackets of a table reference into a table name, a list of items such
 * as #Totals, and up to two columns. The entry function tells the forms apart by the first
 * character: @ for this row, a bracket for a list, and otherwise one bare item or column. A
 * Builder gathers the pieces, and failures come back as results.
 */
#include <optional>
#include <string>
#include <vector>

#include "excerpt.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"

namespace orlith_formula::parser {

using ast::StructItem;
using ast::StructRef;
using orlith_core::Result;
using orlith_core::utf8::trim;

namespace {

constexpr StructItem ITEMS[] = {StructItem::All, StructItem::Data, StructItem::Headers, StructItem::Totals,
                                StructItem::ThisRow};

std::optional<StructItem> item_named(std::string_view text) {
    text = trim(text);
    for (StructItem item : ITEMS)
        if (orlith_core::utf8::eq_ignore_ascii_case(text, ast::struct_item_text(item))) return item;
    return std::nullopt;
}

orlith_core::Failure unexpected(std::string_view text) {
    return orlith_core::fail("unexpected `" + detail::excerpt(text) + "` in structured reference");
}

// A column name with its apostrophe escapes undone; an unescaped bracket refuses it.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            // The byte after an apostrophe is taken literally, so a'[b becomes a[b; an apostrophe
            // at the very end is dropped.
            if (i + 1 < text.size()) out += text[++i];
        } else if (c == '[' || c == ']') {
            return std::nullopt;
        } else {
            out += c;
        }
    }
    return out;
}

// Collects the items and at most two columns of one reference.
class Builder {
public:
    explicit Builder(std::string_view table) { ref_.table = table; }

    void item(StructItem item) { ref_.items.push_back(item); }

    Result<void> column(std::string_view written) {
        auto name = unescape(written);
        if (!name) return unexpected(written);
        if (!ref_.first_col) {
            ref_.first_col = std::move(*name);
        } else if (!ref_.last_col) {
            ref_.last_col = std::move(*name);
        } else {
            return orlith_core::fail("a structured reference names at most two columns");
        }
        return {};
    }

    // A part of the bracketed list: an item when its trimmed text names one.
    Result<void> part(std::string_view text) {
        // Escapes are still in place here, so '#All fails to match the item and becomes a column
        // called #All.
        if (auto it = item_named(text)) {
            item(*it);
            return {};
        }
        return column(text);
    }

    bool only_this_row_without_column() const {
        return ref_.items.size() == 1 && ref_.items[0] == StructItem::ThisRow && !ref_.first_col;
    }

    StructRef take() { return std::move(ref_); }

private:
    StructRef ref_;
};

// Splits the list by bracket depth: text inside brackets goes to the current part, text between
// parts to the separator. Parts are interpreted only after the scan, once the brackets are known
// to balance.
Result<StructRef> parse_list(Builder builder, std::string_view t) {
    std::vector<std::string> parts;
    std::string part;
    std::string separator;
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (depth > 0 && c == '\'') {
            // The apostrophe is kept with the byte it escapes, so an escaped bracket does not
            // change the depth and unescape can undo it later.
            part += c;
            if (i + 1 < t.size()) part += t[++i];
        } else if (c == '[') {
            if (depth == 0) {
                // Checked when the next bracket opens, as only then is the separator complete.
                const std::string_view sep = trim(separator);
                if (!sep.empty() && sep != "," && sep != ":") return unexpected(sep);
                separator.clear();
            } else {
                part += c;
            }
            ++depth;
        } else if (c == ']') {
            if (depth == 0) return unexpected("]");
            if (--depth == 0) {
                parts.push_back(std::move(part));
                // A moved-from string has unspecified contents, so it is emptied before the next
                // part.
                part.clear();
            } else {
                part += c;
            }
        } else {
            (depth > 0 ? part : separator) += c;
        }
    }
    if (depth != 0) return orlith_core::fail("unclosed `[` in structured reference");

    for (const std::string& p : parts)
        if (auto added = builder.part(p); !added) return orlith_core::fail(added.error());

    const std::string_view leftover = trim(separator);
    if (!leftover.empty()) {
        // Text after the last bracket is accepted in one form, a comma and a bare column following
        // a lone this-row item: [#This Row],Price gives the column Price.
        const std::string_view column = leftover.front() == ',' ? trim(leftover.substr(1)) : std::string_view();
        const bool plain = !column.empty() && column.find_first_of("#',:[]") == std::string_view::npos;
        if (leftover.front() != ',' || !builder.only_this_row_without_column() || !plain) return unexpected(leftover);
        if (auto added = builder.column(column); !added) return orlith_core::fail(added.error());
    }
    return builder.take();
}

}  // namespace

Result<StructRef> parse_struct(std::string_view table, std::string_view bracket_text) {
    Builder builder(table);
    const std::string_view t = trim(bracket_text);
    if (t.empty()) return builder.take();

    if (t.front() == '@') {
        builder.item(StructItem::ThisRow);
        std::string_view rest = trim(t.substr(1));
        if (rest.empty() || rest == "[]") return builder.take();
        // One outer pair is peeled off, so @[Unit Price] and @Unit Price name the same column; an
        // unescaped bracket left inside is refused by unescape.
        if (rest.size() > 1 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
        if (auto added = builder.column(rest); !added) return orlith_core::fail(added.error());
        return builder.take();
    }

    if (t.front() != '[') {
        if (auto item = item_named(t)) {
            builder.item(*item);
        } else if (auto added = builder.column(bracket_text); !added) {
            return orlith_core::fail(added.error());
        }
        return builder.take();
    }

    return parse_list(std::move(builder), t);
}

}  // namespace orlith_formula::parser
