#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "orlith_core/shared.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/read/sheet_names.h"
#include "orlith_xlsx/sheet_read/read_sheet.h"
#include "steps.h"

// The sheet elements of the workbook part, each read into a sheet or skipped.
namespace orlith_xlsx::read {
namespace {

using orlith_model::sheet::Sheet;
using orlith_model::sheet::Visibility;

Visibility visibility(const xml::El& el) {
    const auto state = el.attr("state");
    return state == "hidden" ? Visibility::Hidden : state == "veryHidden" ? Visibility::VeryHidden : Visibility::Visible;
}

// The kept parts and elements with the formula texts, data tables and thresholds the sheet's read kept.
orlith_model::preserved::PreservedRef with_cell_records(orlith_model::preserved::PreservedRef kept,
                                                        const orlith_model::preserved::PreservedRef& cells) {
    if (!cells) return kept;
    if (!kept) return cells;
    auto both = std::make_shared<orlith_model::preserved::Preserved>(*kept);
    both->formula_texts = cells->formula_texts;
    both->data_tables = cells->data_tables;
    both->thresholds = cells->thresholds;
    return both;
}

// The sheet of one worksheet relationship, empty when its part cannot be read.
orlith_core::Result<Sheet, IoError> read_one(Ctx& ctx, pivot::CachesIn& caches, const package::Rel& rel,
                                             const std::string& name) {
    ctx.dynamic_cells.emplace_back();
    auto read = sheet_read::read_sheet(ctx, rel.target, name);
    if (!read && read.error().kind == IoError::Kind::TooLarge) return read.error();
    if (!read) {
        ctx.report.warn("sheet \"" + name + "\" could not be read: " + read.error().display());
        ctx.dynamic_cells.back().clear();
    }
    // Rows may come in any order.
    std::sort(ctx.dynamic_cells.back().begin(), ctx.dynamic_cells.back().end());
    Sheet sheet = read ? std::move(*read) : Sheet::make(name);

    auto pivots = pivot::read_pivots(ctx, caches, rel.target, name);
    if (pivots) {
        sheet.pivots = std::move(*pivots);
    } else if (pivots.error().kind == IoError::Kind::TooLarge) {
        return pivots.error();
    } else {
        ctx.report.warn("PivotTables on sheet \"" + name + "\" could not be read: " + pivots.error().display());
    }
    return sheet;
}

}  // namespace

orlith_core::Result<Positions, IoError> read_sheets(Ctx& ctx, const xml::El& root, Rels rels,
                                                    pivot::CachesIn& caches, passthrough::KeptReader& kept,
                                                    Workbook& book) {
    Positions positions;
    const xml::El* sheets = root.child("sheets");
    if (sheets != nullptr) {
        const auto count = std::size_t(std::distance(sheets->kids("sheet").begin(), sheets->kids("sheet").end()));
        if (count > MAX_SHEETS) return IoError::too_large(std::to_string(count) + " sheets");
        positions.reserve(count);

        std::unordered_map<std::string_view, const package::Rel*> by_id;
        for (const package::Rel& rel : rels) by_id.try_emplace(rel.id, &rel);
        SheetNames names;
        for (const xml::El& el : sheets->kids("sheet")) {
            const std::size_t position = positions.size();
            positions.emplace_back();
            const std::string name(el.attr("name").value_or(""));
            const auto id = el.attr("id");
            const auto found = id ? by_id.find(*id) : by_id.end();
            if (found == by_id.end()) {
                ctx.report.warn("sheet \"" + name + "\" has no part; skipped");
                continue;
            }
            const package::Rel& rel = *found->second;
            if (rel.kind == "chartsheet") continue;  // the pass-through keeps chart sheets
            if (rel.kind != "worksheet") {
                ctx.report.warn("sheet \"" + name + "\" is a " + rel.kind + " and was skipped");
                continue;
            }

            const std::string unique = unique_name(names, name, position);
            auto sheet = read_one(ctx, caches, rel, unique);
            if (!sheet) return sheet.error();
            sheet->preserved = with_cell_records(kept.sheet(ctx, rel.target, unique), sheet->preserved);
            sheet->visibility = visibility(el);
            positions.back() = book.sheets.size();
            book.sheets.emplace_back(std::move(*sheet));
        }
    }
    if (book.sheets.empty()) {
        ctx.report.warn("the workbook has no worksheets; added an empty sheet");
        book.sheets.emplace_back(Sheet::make("Sheet1"));
    }
    return positions;
}

}  // namespace orlith_xlsx::read
