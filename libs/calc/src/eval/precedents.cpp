#include "orlith_calc/eval/precedents.h"
#include "orlith_calc/eval/special_forms.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "orlith_functions/registry.h"

namespace orlith_calc::eval {

namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_formula::ast::BinOp;
using orlith_formula::ast::Expr;
using orlith_formula::ast::Reference;
using orlith_formula::ast::RefShift;
using orlith_formula::ast::SheetSel;
using orlith_model::workbook::Workbook;

constexpr std::array<std::string_view, 9> VOLATILE_NAMES = {
    "NOW", "TODAY", "RAND", "RANDBETWEEN", "RANDARRAY", "CELL", "INFO", "OFFSET", "INDIRECT",
};

template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The run of sheet indexes a selector means, none when a named sheet is missing.
std::optional<std::pair<std::uint64_t, std::uint64_t>> sheets_of(const SheetSel& sel, std::uint64_t current,
                                                                 const Workbook& workbook) {
    switch (sel.kind()) {
        case SheetSel::Current:
            return std::pair{current, current};
        case SheetSel::One:
            if (const auto at = workbook.sheet_index(sel.first())) return std::pair<std::uint64_t, std::uint64_t>{*at, *at};
            return std::nullopt;
        case SheetSel::Span: {
            const auto first = workbook.sheet_index(sel.first());
            const auto last = workbook.sheet_index(sel.last());
            if (!first || !last) return std::nullopt;
            return std::pair<std::uint64_t, std::uint64_t>{std::min(*first, *last), std::max(*first, *last)};
        }
    }
    return std::nullopt;
}

void append_on_sheets(const SheetSel& sel, const RangeRef& range, std::uint64_t current, const Workbook& workbook,
                      std::vector<PrecedentArea>& out) {
    const auto sheets = sheets_of(sel, current, workbook);
    if (!sheets) return;
    for (std::uint64_t s = sheets->first; s <= sheets->second; ++s) out.push_back({s, range});
}

// Where the formula stands: its sheet, and how far from the cell its tree was read for.
struct Place {
    std::uint64_t sheet;
    const Workbook& workbook;
    RefShift shift;

    RangeRef range(const Reference& ref) const noexcept { return ref.kind.moved(shift).range(); }
};

bool is_literal(const Expr& e) {
    switch (e.kind()) {
        case Expr::Kind::Number:
        case Expr::Kind::Text:
        case Expr::Kind::Bool:
        case Expr::Kind::Error:
        case Expr::Kind::Array:
        case Expr::Kind::Missing:
            return true;
        default:
            return false;
    }
}

// SUMIF and AVERAGEIF with a sum range: three arguments.
bool is_sum_range_call(const Expr& e) {
    return e.is(Expr::Kind::Call) && e.args().size() == 3 &&
           (e.call_name() == "SUMIF" || e.call_name() == "AVERAGEIF");
}

// A range operator whose corners are computed (A1:INDEX(...)): it reads the box around both sides.
bool is_computed_range(const Expr& e) {
    return e.is(Expr::Kind::Binary) && e.binary_op() == BinOp::Range &&
           !(e.left().is(Expr::Kind::Ref) && e.right().is(Expr::Kind::Ref));
}

bool makes_volatile(const Expr& e) {
    if (e.is(Expr::Kind::Name) || e.is(Expr::Kind::Struct)) return true;
    if (!e.is(Expr::Kind::Call)) return false;
    const std::string_view name = e.call_name();
    if (is_one_of(VOLATILE_NAMES, name)) return true;
    if (is_sum_range_call(e)) {
        const Expr& range = e.args()[0];
        const Expr& sum = e.args()[2];
        // The call resizes a computed sum range at run time.
        return !(range.is(Expr::Kind::Ref) && sum.is(Expr::Kind::Ref)) && !is_literal(sum);
    }
    if (orlith_functions::lookup(name)) return false;
    // A call the evaluator handles itself is known even when unregistered.
    const auto forms = special_forms();
    return std::none_of(forms.begin(), forms.end(), [&](const SpecialForm& f) { return f.name == name; });
}

// The areas a node reads by itself, apart from its children: a reference's, and the
// sum range that SUMIF and AVERAGEIF resize to their criteria range's shape.
void own_areas(const Expr& e, const Place& at, std::vector<PrecedentArea>& out) {
    if (e.is(Expr::Kind::Ref)) {
        append_on_sheets(e.as_ref().sheet, at.range(e.as_ref()), at.sheet, at.workbook, out);
        return;
    }
    if (!is_sum_range_call(e)) return;
    const Expr& range = e.args()[0];
    const Expr& sum = e.args()[2];
    if (!range.is(Expr::Kind::Ref) || !sum.is(Expr::Kind::Ref)) return;
    const RangeRef shape = at.range(range.as_ref());
    const RangeRef start = at.range(sum.as_ref());
    const std::uint64_t rows = std::uint64_t{start.start.row} + (shape.end.row - shape.start.row);
    const std::uint64_t cols = std::uint64_t{start.start.col} + (shape.end.col - shape.start.col);
    RangeRef resized{start.start, {static_cast<std::uint32_t>(std::min<std::uint64_t>(rows, MAX_ROW)),
                                   static_cast<std::uint32_t>(std::min<std::uint64_t>(cols, MAX_COL))}};
    append_on_sheets(sum.as_ref().sheet, resized, at.sheet, at.workbook, out);
}

// Widens the box of each area's sheet, or starts one, keeping sheets in order of first appearance.
void merge_boxes(std::vector<PrecedentArea>& boxes, const std::vector<PrecedentArea>& areas) {
    for (const PrecedentArea& a : areas) {
        auto box = std::find_if(boxes.begin(), boxes.end(), [&](const PrecedentArea& b) { return b.sheet == a.sheet; });
        if (box == boxes.end()) {
            boxes.push_back(a);
            continue;
        }
        box->range.start.row = std::min(box->range.start.row, a.range.start.row);
        box->range.start.col = std::min(box->range.start.col, a.range.start.col);
        box->range.end.row = std::max(box->range.end.row, a.range.end.row);
        box->range.end.col = std::max(box->range.end.col, a.range.end.col);
    }
}

// The areas of a tree that holds computed ranges. A computed range reads the per-sheet
// boxes of everything its two sides read, nested computed ranges included. Those boxes
// compose, so one pass from the last node of the pre-order to the first (children before
// parents) keeps one box list per pending subtree on a stack, and a second pass emits
// every node's areas in pre-order; neither recurses, however deep the tree.
std::vector<PrecedentArea> areas_with_boxes(const Expr& tree, const Place& at) {
    std::vector<const Expr*> order;
    tree.walk([&](const Expr& e) { order.push_back(&e); });

    std::vector<std::vector<PrecedentArea>> subtree_boxes;  // top: the first child's
    std::vector<std::vector<PrecedentArea>> computed;       // each computed range's boxes, last node first
    std::vector<PrecedentArea> own;
    for (std::size_t i = order.size(); i-- > 0;) {
        const Expr& e = *order[i];
        const std::size_t kids = e.children().size();
        std::vector<PrecedentArea> boxes;
        if (!is_computed_range(e)) {
            own.clear();
            own_areas(e, at, own);
            merge_boxes(boxes, own);
        }
        for (std::size_t k = 0; k < kids; ++k) merge_boxes(boxes, subtree_boxes[subtree_boxes.size() - 1 - k]);
        subtree_boxes.resize(subtree_boxes.size() - kids);
        if (is_computed_range(e)) computed.push_back(boxes);
        subtree_boxes.push_back(std::move(boxes));
    }

    std::vector<PrecedentArea> out;
    std::size_t next = computed.size();
    for (const Expr* e : order) {
        if (is_computed_range(*e)) {
            const std::vector<PrecedentArea>& boxes = computed[--next];
            out.insert(out.end(), boxes.begin(), boxes.end());
        } else {
            own_areas(*e, at, out);
        }
    }
    return out;
}

}  // namespace

Precedents precedents(const Expr& tree, std::uint64_t sheet, const Workbook& workbook, RefShift shift) {
    Precedents out;
    precedents_into(tree, sheet, workbook, out, shift);
    return out;
}

void precedents_into(const Expr& tree, std::uint64_t sheet, const Workbook& workbook, Precedents& out,
                     RefShift shift) {
    const Place at{sheet, workbook, shift};
    out.areas.clear();
    out.volatile_ = false;
    bool computed_range = false;
    // Pre-order without a callback: every formula of a rebuild comes through here.
    thread_local std::vector<const Expr*> stack;
    stack.assign(1, &tree);
    while (!stack.empty()) {
        const Expr& e = *stack.back();
        stack.pop_back();
        own_areas(e, at, out.areas);
        if (makes_volatile(e)) out.volatile_ = true;
        if (is_computed_range(e)) computed_range = true;
        const auto kids = e.children();
        for (std::size_t i = kids.size(); i-- > 0;) stack.push_back(&kids[i]);
    }
    if (computed_range) out.areas = areas_with_boxes(tree, at);
}

TreeReads tree_reads(const Expr& tree) {
    TreeReads reads;
    tree.walk([&](const Expr& e) {
        if (e.is(Expr::Kind::Ref) || is_sum_range_call(e)) reads.readers.push_back(&e);
        if (makes_volatile(e)) reads.volatile_ = true;
        if (is_computed_range(e)) reads.computed_range = true;
    });
    return reads;
}

void precedents_into(const TreeReads& reads, const Expr& tree, std::uint64_t sheet, const Workbook& workbook,
                     Precedents& out, RefShift shift) {
    const Place at{sheet, workbook, shift};
    out.areas.clear();
    out.volatile_ = reads.volatile_;
    if (reads.computed_range) {
        out.areas = areas_with_boxes(tree, at);
        return;
    }
    for (const Expr* reader : reads.readers) own_areas(*reader, at, out.areas);
}

}  // namespace orlith_calc::eval
