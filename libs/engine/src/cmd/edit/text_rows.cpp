/*
 * Splits tab-separated text into rows of fields in one pass, honouring quoted fields that may
 * contain tabs and line breaks. Each finished field takes one unit of the cell budget, and running
 * out gives up the whole result.
 */
#include "orlith_engine/cmd/edit/paste_text.h"

namespace orlith_engine::cmd::edit {

// Byte by byte: every delimiter is ASCII, so UTF-8 sequences pass through whole.
std::optional<TextRows> text_rows(std::string_view text, orlith_core::CellBudget& budget) {
    TextRows rows;
    std::vector<std::string> row;
    std::string field;
    bool in_quotes = false;
    bool at_field_start = true;
    const auto end_field = [&] {
        if (!budget.take()) return false;
        row.push_back(std::move(field));
        // A moved-from string has no specified content, so it is emptied before reuse.
        field.clear();
        at_field_start = true;
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_quotes) {
            if (c != '"') {
                field += c;
                continue;
            }
            // A doubled quote stands for one: \"a\"\"b\" reads as a\"b.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
                continue;
            }
            in_quotes = false;
            continue;  // the next character, if any, is read outside quotes
        }
        switch (c) {
        // Dropped outside quotes, so CRLF ends a row just as LF does; inside quotes it is kept.
        case '\r':
            break;
        case '\t':
            if (!end_field()) return std::nullopt;
            break;
        case '\n':
            if (!end_field()) return std::nullopt;
            rows.push_back(std::move(row));
            row.clear();
            break;
        case '"':
            // Later in a field a quote is ordinary text, as in 5\".
            if (at_field_start) {
                in_quotes = true;
                break;
            }
            [[fallthrough]];
        default:
            field += c;
            at_field_start = false;
        }
    }
    // Text ending in a line break adds no extra row, while a final tab still yields an empty last
    // field.
    if (!field.empty() || !row.empty()) {
        if (!end_field()) return std::nullopt;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace orlith_engine::cmd::edit
