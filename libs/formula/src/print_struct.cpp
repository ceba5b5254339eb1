/*
 * Writes a structured table reference as the table's name followed by a bracketed part. The
 * shortest form that reads back as the same reference is chosen from the number of items, the
 * columns present and whether short forms are allowed; whatever fits none of the short forms goes
 * through append_general. Column names are escaped in all of them.
 */
#include <string>
#include <string_view>

#include "orlith_core/utf8.h"
#include "orlith_formula/printer.h"
#include "print_parts.h"

namespace orlith_formula::printer {

using ast::StructItem;
using ast::StructRef;

namespace {

// Each of these characters gets a quote before it: "Item#" becomes "Item'#".
void append_escaped(std::string& out, std::string_view column) {
    for (char c : column) {
        if (c == '\'' || c == '[' || c == ']' || c == '#') out += '\'';
        out += c;
    }
}

void append_bracketed(std::string& out, std::string_view column) {
    out += '[';
    append_escaped(out, column);
    out += ']';
}

bool has_outer_white_space(std::string_view column) { return orlith_core::utf8::trim(column).size() != column.size(); }

// Reading trims the text after "@" and stops a bare column at these characters.
bool needs_this_row_brackets(std::string_view column) {
    return has_outer_white_space(column) || column.find_first_of(" #',:[]") != std::string_view::npos;
}

// Writes items first, then the column or column span, each in its own brackets inside an outer
// pair: columns Price to Qty without items give [[Price]:[Qty]]. A last column counts only when
// there is a first.
void append_general(std::string& out, const StructRef& ref) {
    out += '[';
    bool first = true;
    // Puts a comma before every part but the first, whether that is an item or a column.
    const auto separate = [&] {
        if (!first) out += ',';
        first = false;
    };
    for (StructItem item : ref.items) {
        separate();
        out += '[';
        out += ast::struct_item_text(item);
        out += ']';
    }
    if (ref.first_col) {
        separate();
        append_bracketed(out, *ref.first_col);
        if (ref.last_col) {
            out += ':';
            append_bracketed(out, *ref.last_col);
        }
    }
    out += ']';
}

}  // namespace

std::string write_struct_ref(const StructRef& ref, bool short_forms) {
    std::string out;
    detail::append_struct_ref(out, ref, short_forms);
    return out;
}

void detail::append_struct_ref(std::string& out, const StructRef& ref, bool short_forms) {
    out += ref.table;
    // With short forms off, a this-row item is spelled out like any other item.
    const bool this_row_short = short_forms && ref.items.size() == 1 && ref.items[0] == StructItem::ThisRow;
    if (!ref.first_col) {
        if (ref.items.empty()) {
            out += "[]";
        } else if (this_row_short) {
            out += "[@]";
        } else if (ref.items.size() == 1) {
            out += '[';
            out += ast::struct_item_text(ref.items[0]);
            out += ']';
        } else {
            append_general(out, ref);
        }
        return;
    }
    const std::string_view column = *ref.first_col;
    // An empty column has no short form: Sales[] and Sales[@] read back without it.
    if (ref.last_col || column.empty()) {
        append_general(out, ref);
    } else if (ref.items.empty()) {
        // A bare column is trimmed on reading, and one starting "@" would read as this row.
        const bool double_brackets = has_outer_white_space(column) || column.front() == '@';
        // The extra pair keeps the name exact: " Qty" is written [[ Qty]] and "@x" is written
        // [[@x]]. Looking at the first character relies on empty columns having been handled
        // above.
        if (double_brackets) out += '[';
        append_bracketed(out, column);
        if (double_brackets) out += ']';
    } else if (this_row_short) {
        out += "[@";
        // "Price" gives [@Price], while "Unit Price" holds a blank and gives [@[Unit Price]].
        if (needs_this_row_brackets(column)) {
            append_bracketed(out, column);
        } else {
            append_escaped(out, column);
        }
        out += ']';
    } else {
        append_general(out, ref);
    }
}

}  // namespace orlith_formula::printer
