/*
 * Rewrites the sheet references in a formula tree after rows, columns or sheets change. The entry
 * points take the tree by value and pass a lambda to Expr::map, which rebuilds it bottom-up, so a
 * node that needs no change is handed back and the shape around it stays. A reference whose target
 * is gone becomes an error literal in its own place. Sheet names compare without regard to ASCII
 * letter case. Name nodes change only on a sheet rename.
 */
#include <optional>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_formula/adjust.h"

namespace orlith_formula::adjust {

using ast::Expr;
using ast::Reference;
using ast::SheetSel;
using orlith_core::SharedStr;
using orlith_core::utf8::eq_ignore_ascii_case;

namespace {

// Stands in for the lost reference alone: with Old deleted, SUM(Old!A1,B1) becomes SUM(#REF!,B1).
Expr destroyed() { return Expr::error(orlith_core::value::CellError::Ref); }

std::optional<std::size_t> position(std::span<const std::string_view> names, std::string_view name) noexcept {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (eq_ignore_ascii_case(names[i], name)) return i;
    return std::nullopt;
}

// A 3-D span losing one of its end sheets: that end steps one sheet towards the other.
Expr shrink_span(Expr node, std::string_view deleted, std::span<const std::string_view> names) {
    const SheetSel& sheet = node.as_ref().sheet;
    const bool first_deleted = eq_ignore_ascii_case(sheet.first(), deleted);
    const auto first = position(names, sheet.first());
    const auto last = position(names, sheet.last());
    // An end missing from the list gives no place to step from, so the span stays as written.
    if (!first || !last) return node;
    std::size_t e = *first;
    std::size_t f = *last;
    // Both ends name the deleted sheet, so nothing is left to step to. Past this point the ends
    // differ, which keeps the steps below inside the list.
    if (e == f) return destroyed();
    if (first_deleted) {
        // `names` must still hold the deleted sheet in tab order. With Jan, Feb, Mar, deleting Jan
        // turns Jan:Mar (0, 2) into Feb:Mar (1, 2); the backward Mar:Jan losing Mar steps down to
        // Feb:Jan.
        e = e < f ? e + 1 : e - 1;
    } else {
        f = f < e ? f + 1 : f - 1;
    }
    Reference ref = node.as_ref();
    // Ends that meet collapse to a single sheet: Jan:Feb losing Jan becomes plain Feb.
    ref.sheet = eq_ignore_ascii_case(names[e], names[f]) ? SheetSel::one(SharedStr(names[e]))
                                                         : SheetSel::span(SharedStr(names[e]), SharedStr(names[f]));
    return Expr::ref(std::move(ref));
}

}  // namespace

Expr adjust(Expr tree, std::string_view host_sheet, std::string_view edited_sheet, const Edit& edit) {
    // A reference without a sheet means the formula's own, so it is affected only when the formula
    // lives on the edited sheet.
    const bool host_edited = eq_ignore_ascii_case(host_sheet, edited_sheet);
    return std::move(tree).map([&](Expr node) {
        if (!node.is(Expr::Kind::Ref)) return node;
        const Reference& ref = node.as_ref();
        bool edited = false;  // a 3-D span is never adjusted
        if (ref.sheet.kind() == SheetSel::Current) edited = host_edited;
        if (ref.sheet.kind() == SheetSel::One) edited = eq_ignore_ascii_case(ref.sheet.first(), edited_sheet);
        if (!edited) return node;
        auto moved = adjust_ref(ref, edit);
        if (!moved) return destroyed();
        if (*moved == ref) return node;
        return Expr::ref(std::move(*moved));
    });
}

Expr delete_sheet(Expr tree, std::string_view deleted, std::span<const std::string_view> names) {
    return std::move(tree).map([&](Expr node) {
        if (!node.is(Expr::Kind::Ref)) return node;
        const SheetSel& sheet = node.as_ref().sheet;
        switch (sheet.kind()) {
            case SheetSel::Current:
                return node;
            case SheetSel::One:
                // The move is needed because a conditional expression does not move a local
                // implicitly, and Expr cannot be copied.
                return eq_ignore_ascii_case(sheet.first(), deleted) ? destroyed() : std::move(node);
            case SheetSel::Span:
                // Deleting a sheet between the ends needs no rewrite, as the span names only its
                // ends.
                if (!eq_ignore_ascii_case(sheet.first(), deleted) && !eq_ignore_ascii_case(sheet.last(), deleted))
                    return node;
                return shrink_span(std::move(node), deleted, names);
        }
        return node;
    });
}

Expr rename_sheet(Expr tree, std::string_view old_name, std::string_view new_name) {
    const SharedStr renamed(new_name);
    const auto rename = [&](std::string_view name) {
        return eq_ignore_ascii_case(name, old_name) ? renamed : SharedStr(name);
    };
    return std::move(tree).map([&](Expr node) {
        if (node.is(Expr::Kind::Name)) {
            // The sheet of Sheet1!Total is all before the last "!", as the printer writes it.
            const std::string_view name = node.as_name();
            const std::size_t bang = name.rfind('!');
            if (bang == std::string_view::npos || !eq_ignore_ascii_case(name.substr(0, bang), old_name)) return node;
            std::string text(new_name);
            // The tail keeps its "!": renaming Old to New turns Old!Total into New!Total.
            text += name.substr(bang);
            return Expr::name(SharedStr(text));
        }
        if (!node.is(Expr::Kind::Ref)) return node;
        const SheetSel& sheet = node.as_ref().sheet;
        if (sheet.kind() == SheetSel::Current) return node;
        const bool first = eq_ignore_ascii_case(sheet.first(), old_name);
        const bool last = sheet.kind() == SheetSel::Span && eq_ignore_ascii_case(sheet.last(), old_name);
        if (!first && !last) return node;
        Reference ref = node.as_ref();
        // `sheet` still points into `node`, not the copy being changed, so both old ends stay
        // readable here. Both go through `rename`, so a span with the old name at each end changes
        // twice.
        ref.sheet = sheet.kind() == SheetSel::One ? SheetSel::one(renamed)
                                                  : SheetSel::span(rename(sheet.first()), rename(sheet.last()));
        return Expr::ref(std::move(ref));
    });
}

}  // namespace orlith_formula::adjust
