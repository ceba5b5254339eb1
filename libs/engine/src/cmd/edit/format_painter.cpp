/*
 * Copies cell formats from one range to another over two calls that share session.painter. The
 * first call stores the workbook handle, sheet index and range of the selection; the second
 * repeats the styles of that range over a target inside an edit transaction. The stored state is
 * dropped after a successful paint unless it is sticky. StyleMap translates style ids when the
 * source workbook and the current one have different style tables.
 */
#include "orlith_engine/cmd/edit/format_painter.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/checks.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_model::style::StyleId;

// The most target cells one paint sets; the rest of a larger target stays as it was.
constexpr std::uint64_t PAINT_LIMIT = 2'000'000;

orlith_core::Result<json, EngineError> pick_up(Session& session, const json& params) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    const selection::Selection& sel = doc.value()->sel;
    // With several ranges selected the last one in the list is the source; with none, the active
    // cell is.
    const RangeRef picked = sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    // A selection read from a document is not checked: order its corners and keep them on the sheet.
    const auto row = [](std::uint32_t r) { return std::min(r, orlith_core::addr::MAX_ROW); };
    const auto col = [](std::uint32_t c) { return std::min(c, orlith_core::addr::MAX_COL); };
    // A range from C5 to A2 becomes A2:C5. The painting relies on this order, because it computes
    // heights and widths by unsigned subtraction.
    const RangeRef range{
        {row(std::min(picked.start.row, picked.end.row)), col(std::min(picked.start.col, picked.end.col))},
        {row(std::max(picked.start.row, picked.end.row)), col(std::max(picked.start.col, picked.end.col))}};
    const WorkbookHandle& wb = doc.value()->wb;
    // Replaces an earlier pick-up. The workbook handle is kept with the range, so the paint reads
    // its styles from that workbook and can tell whether it is still the current one.
    session.painter = PainterState{wb, wb->active_sheet_index().value_or(0), range,
                                   bool_param(params, "sticky").value_or(false)};
    return json(nullptr);
}

// Source ids as the working copy knows them: copied when both workbooks share
// one style table, else each distinct style interned once.
class StyleMap {
public:
    // Keeps a reference to the source, which must outlive the map. The caller decides `same`.
    StyleMap(const orlith_model::workbook::Workbook& source, bool same) : source_(source), same_(same) {}

    StyleId to_target(StyleId id, orlith_model::style::StyleTable& target) {
        if (same_) return id;
        // One lookup serves both cases: a new id gets the placeholder 0, overwritten at once by
        // the interned id, and a known id returns what was stored before.
        const auto [at, added] = ids_.try_emplace(id, 0);
        if (added) at->second = target.intern(source_.styles.get(id));
        return at->second;
    }

private:
    const orlith_model::workbook::Workbook& source_;
    bool same_;
    std::unordered_map<StyleId, StyleId> ids_;
};

// A single cell grows to the source's size, cut at the sheet's edges.
RangeRef grown(RangeRef target, const RangeRef& source) {
    // A target of more than one cell keeps its size; the source is then repeated or cut to fit it.
    if (target.start != target.end) return target;
    // These are distances, one less than the sizes. Painting A1:B3 onto D5 gives h = 2 and w = 1,
    // so the target becomes D5:E7. Working in 64 bits keeps the sums below from wrapping before
    // they are limited.
    const std::uint64_t h = std::uint64_t{source.end.row} - source.start.row;
    const std::uint64_t w = std::uint64_t{source.end.col} - source.start.col;
    target.end.row =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(target.start.row + h, orlith_core::addr::MAX_ROW));
    target.end.col =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(target.start.col + w, orlith_core::addr::MAX_COL));
    return target;
}

orlith_core::Result<json, EngineError> paint(Session& session, const RangeRef& given) {
    if (!session.painter) return EngineError(EngineError::Message{"Pick up a format first."});
    auto doc = session.doc();
    if (!doc) return doc.error();
    const PainterState& state = *session.painter;
    const WorkbookHandle& current = doc.value()->wb;
    const std::size_t sheet = current->active_sheet_index().value_or(0);
    // Equal tables mean that an id names the same style in both workbooks. The handle comparison
    // comes first and spares comparing the tables when both are one workbook.
    const bool same = state.wb.ptr_eq(current) || state.wb->styles == current->styles;
    const auto& unlocked = doc.value()->unlocked_ranges;
    const RangeRef target = grown(given, state.range);

    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto obtained = ctx.sheet_mut(sheet);
        if (!obtained) return obtained.error();
        Sheet& s = *obtained.value();
        // Null when the source sheet does not exist; its cells then count as having style 0.
        const Sheet* from = state.wb->sheet(state.sheet);
        // Formats are content of their own here: a sheet that forbids
        // formatting keeps its locked cells as they are.
        const bool guarded = s.protection && !s.protection->format_cells;
        // One map serves the entire paint, so a style met in many cells is interned once.
        StyleMap ids(*state.wb, same);
        const std::uint32_t h = state.range.end.row - state.range.start.row + 1;
        const std::uint32_t w = state.range.end.col - state.range.start.col + 1;
        std::uint64_t painted = 0;
        for (std::uint32_t r = target.start.row; r <= target.end.row && painted < PAINT_LIMIT; ++r) {
            // The remainder repeats the source: with three source rows and a target starting at
            // row 10, row 14 gives (14 - 10) % 3 = 1, the second source row. Columns work the same
            // way.
            const std::uint32_t src_row = state.range.start.row + (r - target.start.row) % h;
            for (std::uint32_t c = target.start.col; c <= target.end.col && painted < PAINT_LIMIT; ++c, ++painted) {
                const CellRef at{r, c};
                // The lock is read from the target's style before that style is overwritten. One
                // refused cell fails the transaction, so cells painted earlier in the loop are not
                // kept either.
                if (guarded && ctx.wb.styles.get(s.style_id(r, c)).protection.locked) {
                    if (auto refusal = locked_cell_error(s, at, unlocked)) {
                        return EngineError(EngineError::Message{std::move(*refusal)});
                    }
                }
                const std::uint32_t src_col = state.range.start.col + (c - target.start.col) % w;
                const StyleId source_id = from ? from->style_id(src_row, src_col) : 0;
                s.set_style(r, c, ids.to_target(source_id, ctx.wb.styles));
                ctx.changed.emplace_back(sheet, at);
            }
        }
        ctx.sel = selection::Selection{target.start, target.start, {target}};
        return {};
    });
    if (!done) return done.error();
    // Reached after success alone, so a refused paint leaves the picked format ready for another
    // try.
    if (!session.painter->sticky) session.painter.reset();
    return json(nullptr);
}

}  // namespace

orlith_core::Result<json, EngineError> format_painter(Session& session, const json& params) {
    const std::optional<std::string_view> apply = str_param(params, "apply");
    const std::optional<RangeRef> target = apply ? RangeRef::parse(*apply) : std::nullopt;
    return target ? paint(session, *target) : pick_up(session, params);
}

}  // namespace orlith_engine::cmd::edit
