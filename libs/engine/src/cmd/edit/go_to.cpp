/*
 * Moves the selection to a written reference, a name or a table, or to the cells of the active
 * sheet that share a property. A written target is reduced to a range text and handed to
 * selection_set. For a property, search_area derives a rectangle from the selection, scan walks it
 * and tests each position with a Qualifier, and the resulting runs replace the selected ranges.
 * The rectangle's size is checked before the walk, and a search without hits leaves the selection
 * as it was.
 */
#include "orlith_engine/cmd/edit/go_to.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit/select.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_model/store/cursor.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// AREA_LIMIT bounds the positions tested, RANGE_LIMIT the ranges kept. Reaching the second does
// not stop the count.
constexpr std::uint64_t AREA_LIMIT = 4'000'000;
constexpr std::size_t RANGE_LIMIT = 2'000;

// What a name or table designates, or none.
std::optional<std::string> named_target(const Workbook& book, const std::string& text) {
    // Names are looked up first, so a name hides a table spelled the same. Its formula text is
    // returned as it stands.
    if (const auto* name = book.name(text, static_cast<std::size_t>(book.active_sheet))) return name->formula;
    const auto pos = book.table(text);
    if (!pos) return std::nullopt;
    const Sheet* sheet = book.sheet(pos->sheet);
    if (sheet == nullptr || pos->table >= sheet->tables.size()) return std::nullopt;
    const auto& table = sheet->tables[pos->table];
    // The data body; a table without data rows is taken whole.
    const std::int64_t first = std::int64_t{table.range.start.row} + (table.header_row ? 1 : 0);
    // Signed 64-bit rows let a totals row at row 0 give -1 instead of wrapping. A table A1:C5 with
    // header and totals rows yields A2:C4; with a header alone in A1:C1, the first row passes the
    // last and the full range is kept.
    const std::int64_t last = std::int64_t{table.range.end.row} - (table.totals_row ? 1 : 0);
    RangeRef body = table.range;
    if (first <= last) {
        body.start.row = static_cast<std::uint32_t>(first);
        body.end.row = static_cast<std::uint32_t>(last);
    }
    return "'" + sheet->name + "'!" + body.a1();
}

enum class Kind { Blanks, Constants, Formulas, Comments, Errors, Numbers, Text, Visible, Validation, CondFormat };

struct KindName {
    std::string_view name;
    Kind kind;
};

// Both "comments" and "notes" lead to the same kind. Names are compared exactly, including case.
constexpr KindName KINDS[] = {
    {"blanks", Kind::Blanks},     {"constants", Kind::Constants},          {"formulas", Kind::Formulas},
    {"comments", Kind::Comments}, {"notes", Kind::Comments},               {"errors", Kind::Errors},
    {"numbers", Kind::Numbers},   {"text", Kind::Text},                    {"visible", Kind::Visible},
    {"dataValidation", Kind::Validation}, {"conditionalFormats", Kind::CondFormat},
};

std::optional<Kind> kind_named(std::string_view name) {
    const auto* found = std::find_if(std::begin(KINDS), std::end(KINDS), [&](const KindName& k) { return k.name == name; });
    if (found == std::end(KINDS)) return std::nullopt;
    return found->kind;
}

// Both corners belong to the range.
bool within(const std::vector<RangeRef>& ranges, std::uint32_t row, std::uint32_t col) {
    return std::any_of(ranges.begin(), ranges.end(), [&](const RangeRef& r) {
        return row >= r.start.row && row <= r.end.row && col >= r.start.col && col <= r.end.col;
    });
}

// Tests positions of one sheet for one kind; keeps its place in the cell store
// while walking down a column.
class Qualifier {
public:
    // The sheet is held by reference and must outlive the qualifier.
    Qualifier(const Sheet& sheet, Kind kind) : sheet_(sheet), cells_(sheet.cells), kind_(kind) {}

    bool operator()(std::uint32_t row, std::uint32_t col) {
        switch (kind_) {
            // Asked through value_at, so a cell that shows a spilled value is not blank even
            // though nothing is stored there.
            case Kind::Blanks: return value_at(row, col) == nullptr;
            // Looks at the stored cell alone: a spilled value is not a constant, nor is a cell
            // that carries just a style.
            case Kind::Constants: {
                const auto* cell = cells_.get(row, col);
                return cell && !cell->formula && !cell->value.is_empty();
            }
            case Kind::Formulas: {
                const auto* cell = cells_.get(row, col);
                return cell && cell->formula;
            }
            case Kind::Comments: return sheet_.comments->contains(CellRef{row, col});
            case Kind::Errors: return holds(row, col, &Value::is_error);
            case Kind::Numbers: return holds(row, col, &Value::is_number);
            case Kind::Text: return holds(row, col, &Value::is_text);
            // Content plays no part here; an empty cell in a shown row and column qualifies.
            case Kind::Visible: return !sheet_.is_row_hidden(row) && !col_hidden(col);
            case Kind::Validation:
                return std::any_of(sheet_.validations.begin(), sheet_.validations.end(),
                                   [&](const auto& v) { return within(v.ranges, row, col); });
            case Kind::CondFormat:
                return std::any_of(sheet_.cond_formats.begin(), sheet_.cond_formats.end(),
                                   [&](const auto& f) { return within(f.ranges, row, col); });
        }
        return false;
    }

private:
    // The position's value as Sheet::value reads it; null when empty.
    const Value* value_at(std::uint32_t row, std::uint32_t col) {
        // A stored value wins. A formula whose value is empty answers null without asking the
        // spill ranges, while a cell holding neither, such as one with just a style, may still
        // show a spilled value.
        if (const auto* cell = cells_.get(row, col)) {
            if (!cell->value.is_empty()) return &cell->value;
            if (cell->formula) return nullptr;
        }
        // Spares a lookup for each position on sheets without spills.
        if (sheet_.spill_ranges->empty()) return nullptr;
        const Value* spilled = sheet_.spill_ranges->value_at(row, col);
        return spilled && !spilled->is_empty() ? spilled : nullptr;
    }

    // Takes the value test as a member pointer, so errors, numbers and text share one path and an
    // empty position fails all three.
    bool holds(std::uint32_t row, std::uint32_t col, bool (Value::*test)() const noexcept) {
        const Value* value = value_at(row, col);
        return value && (value->*test)();
    }

    bool col_hidden(std::uint32_t col) const {
        // A column without an entry of its own counts as shown.
        const auto it = sheet_.cols->find(col);
        return it != sheet_.cols->end() && it->second.hidden;
    }

    const Sheet& sheet_;
    orlith_model::store::CellCursor cells_;
    Kind kind_;
};

// A selection of one single cell means the used range, or that cell when nothing is used. Several
// ranges are joined into their bounding rectangle: A1:B2 with D5 gives A1:D5, including the
// unselected cells between them.
RangeRef search_area(const Sheet& sheet, const selection::Selection& sel) {
    if (sel.ranges.empty()) return {sel.active, sel.active};
    if (sel.ranges.size() == 1 && sel.ranges.front().start == sel.ranges.front().end)
        return sheet.used_range().value_or(RangeRef{sel.active, sel.active});
    RangeRef area = sel.ranges.front();
    for (const RangeRef& r : sel.ranges) {
        area.start.row = std::min(area.start.row, r.start.row);
        area.start.col = std::min(area.start.col, r.start.col);
        area.end.row = std::max(area.end.row, r.end.row);
        area.end.col = std::max(area.end.col, r.end.col);
    }
    return area;
}

struct Found {
    std::vector<RangeRef> runs;  // down single columns, in column order; at most RANGE_LIMIT
    // Counts all qualifying cells, also those whose runs were no longer kept.
    std::uint64_t count = 0;
    // Starts beyond any real position, so the first hit replaces it without a special case.
    CellRef first{UINT32_MAX, UINT32_MAX};  // topmost, then leftmost
};

// Walks the area a column at a time, so runs come out in their final order
// and nothing beyond the kept runs is stored.
Found scan(const Sheet& sheet, const RangeRef& area, Kind kind) {
    Qualifier qualifies(sheet, kind);
    Found found;
    // The end is tested after the body, in both loops, so the last column and row are included and
    // the counter is not stepped past them. This requires the start not to lie beyond the end.
    for (std::uint32_t col = area.start.col;; ++col) {
        bool open = false;  // the last run ends in the row above
        for (std::uint32_t row = area.start.row;; ++row) {
            if (qualifies(row, col)) {
                ++found.count;
                // Columns are walked one after another, so a later one can hold a higher cell:
                // after A5, a hit in B2 takes over as the first.
                if (row < found.first.row || (row == found.first.row && col < found.first.col)) found.first = {row, col};
                // Hits in rows 2, 3 and 5 of column A give A2:A3 and A5. Once the limit is reached
                // no new run opens and `open` stays false, so later hits cannot stretch the last
                // kept run.
                if (open) {
                    found.runs.back().end.row = row;
                } else if (found.runs.size() < RANGE_LIMIT) {
                    found.runs.push_back({{row, col}, {row, col}});
                    open = true;
                }
            } else {
                open = false;
            }
            if (row == area.end.row) break;
        }
        if (col == area.end.col) break;
    }
    return found;
}

}  // namespace

orlith_core::Result<json, EngineError> go_to(Session& session, const json& params) {
    // Accepts "range" when "reference" is absent.
    std::optional<std::string_view> given = str_param(params, "reference");
    if (!given) given = str_param(params, "range");
    if (!given) return bad("edit.goTo", "missing `reference`");
    const auto doc = session.doc();
    if (!doc) return doc.error();

    const std::string text(*given);
    std::string target = text;
    // A text that reads as a range is taken as one before names are considered, so a name spelled
    // like a cell address is not looked up. The sheet prefix is left out of this test, but the
    // name lookup gets the full text.
    if (!RangeRef::parse(split_sheet(text).rest)) {
        auto named = named_target(*(*doc)->wb, text);
        if (!named) return EngineError{EngineError::Message{"Reference isn't valid."}};
        target = std::move(*named);
    }
    // Turns absolute references such as $A$1:$B$4, common in the formulas of names, into A1:B4.
    std::erase(target, '$');
    return selection_set(session, json{{"range", target}});
}

orlith_core::Result<json, EngineError> go_to_special(Session& session, const json& params) {
    const std::string kind_text(str_param(params, "kind").value_or("blanks"));
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    const Sheet* sheet = (*doc)->wb->sheet(static_cast<std::size_t>((*doc)->wb->active_sheet));
    if (sheet == nullptr) return EngineError{EngineError::Message{"no such sheet"}};

    // These two kinds are handed on before the area is worked out, so AREA_LIMIT does not apply to
    // them.
    if (kind_text == "currentRegion") return select_region(session, json::object());
    if (kind_text == "lastCell") {
        // The bottom right corner of the used range, or A1 on an empty sheet.
        const auto used = sheet->used_range();
        return selection_set(session, json{{"cell", used ? used->end.a1() : std::string("A1")}});
    }

    const RangeRef area = search_area(*sheet, (*doc)->sel);
    // Widened before subtracting and multiplying, so a large area cannot overflow 32 bits. A1:C10
    // gives 10 * 3 = 30.
    const std::uint64_t cells =
        (std::uint64_t{area.end.row} - area.start.row + 1) * (std::uint64_t{area.end.col} - area.start.col + 1);
    if (cells > AREA_LIMIT) return bad("edit.goToSpecial", "range too large");
    const auto kind = kind_named(kind_text);
    if (!kind) return bad("edit.goToSpecial", "unknown kind `" + kind_text + "`");

    Found found = scan(*sheet, area, *kind);
    if (found.count == 0) return EngineError{EngineError::Message{"No cells were found."}};
    selection::Selection& sel = (*doc)->sel;
    // Moving the runs out leaves `count` and `first` intact for the lines below. The active cell
    // comes from `first`, which scan tracks separately from the runs.
    sel.ranges = std::move(found.runs);
    sel.active = sel.anchor = found.first;
    // The count can exceed the cells in the selection when runs were left out at RANGE_LIMIT.
    return json{{"count", found.count}, {"selection", sel.a1()}};
}

}  // namespace orlith_engine::cmd::edit
