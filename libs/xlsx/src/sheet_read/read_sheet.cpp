/*
 * Builds one Sheet from its part in two stages. While the part streams, rows, column records and
 * default sizes are collected in a Pass; then the relationships are loaded, the cells are stored
 * and the remaining tree is walked. Malformed XML still gives a sheet with the rows read so far,
 * whereas archive errors, a spent cell budget or an oversized related part fail the whole read.
 */
#include "orlith_xlsx/sheet_read/read_sheet.h"

#include <memory>
#include <string>
#include <vector>

#include "orlith_xlsx/passthrough/data_tables.h"
#include "orlith_xlsx/xml/parse.h"
#include "pass.h"

namespace orlith_xlsx::sheet_read {

using orlith_model::sheet::Sheet;

orlith_core::Result<Sheet, IoError> read_sheet(read::Ctx& ctx, std::string_view part, std::string_view name) {
    auto reader = ctx.pkg.read_stream(part, package::MAX_PART);
    if (!reader) return reader.error();
    // The outer result reports a failed read; an empty inner value means the package has no such
    // part.
    if (!*reader) return IoError::invalid("missing part " + std::string(part));

    Pass pass{.ctx = ctx, .sheet = Sheet::make(std::string(name))};
    // Rows and column records never form one tree: each is handled as it ends (pass.h).
    const xml::Handler on_streamed = [&](xml::El&& el) -> orlith_core::Result<void, IoError> {
        if (el.name == STREAMED_COL) {
            read_col(pass, el);
        } else if (el.name == STREAMED_FORMAT) {
            read_sheet_format(pass, el);
        } else {
            read_row(pass, el);
            if (pass.rows.over_budget) return IoError::over_budget(pass.ctx.cell_budget.refusal());
        }
        return {};
    };
    auto root = xml::parse_streaming(**reader, {"row", STREAMED_COL, STREAMED_FORMAT}, on_streamed,
                                     {.part_name = part});
    // An archive or size error anywhere in the entry wins over the parse error it caused.
    if (auto rest = (*reader)->finish(); !rest) return rest.error();
    // The handler's refusal also ends the parse, and the damage branch below would otherwise keep
    // a partial sheet.
    if (pass.rows.over_budget) return IoError::over_budget(ctx.cell_budget.refusal());

    auto rels = ctx.pkg.rels(part);
    if (!rels) return rels.error();
    pass.rels = std::move(*rels);
    // Filled after the move, since the map points into pass.rels; try_emplace keeps the first of a
    // repeated id.
    for (const package::Rel& rel : pass.rels) pass.rel_by_id.try_emplace(rel.id, &rel);

    // Held until both reads have succeeded, so a failed sheet leaves no warnings of its own.
    for (const std::string_view warning : pass.rows.warnings) ctx.report.warn(std::string(warning));
    if (!root) {
        ctx.report.warn("sheet \"" + pass.sheet.name + "\" is damaged (" + root.error().display() + "); kept " +
                        std::to_string(pass.rows.rows_read) + " rows");
    }
    if (pass.rows.dropped > 0) {
        ctx.report.warn("sheet \"" + pass.sheet.name + "\": " + std::to_string(pass.rows.dropped) +
                        " cells or rows outside the 1,048,576 × 16,384 grid were dropped");
    }

    pass.sheet.cells = pass.rows.cells.finish();
    orlith_model::preserved::Preserved cell_records;
    cell_records.formula_texts = std::move(pass.rows.formula_texts);
    for (auto& table : pass.rows.data_tables) {
        // Takes the frame from the sheet, so the cells must be stored first. A table without a
        // frame is left out.
        auto frame = passthrough::data_table_frame(pass.sheet, table.range);
        if (!frame) continue;
        table.frame = std::move(*frame);
        cell_records.data_tables.push_back(std::move(table));
    }

    // The context is the caller's and may hold ids from another sheet.
    ctx.rule_ids.clear();
    if (root) {
        // A damaged part has no tree, so its sheet gets neither the collected sizes nor anything
        // the walk reads.
        apply_sizes(pass);
        walk(pass, *root);
    }
    keep_thresholds(pass, cell_records);
    if (!cell_records.empty())
        pass.sheet.preserved = std::make_shared<const orlith_model::preserved::Preserved>(std::move(cell_records));
    // A failure met in the walk skips the comments; the test after them also catches one they set.
    if (!pass.failure) read_comments(pass);
    if (pass.failure) return *pass.failure;
    return std::move(pass.sheet);
}

}  // namespace orlith_xlsx::sheet_read
