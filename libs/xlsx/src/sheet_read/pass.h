#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/shared.h"
#include "orlith_formula/ast.h"
#include "orlith_model/features/lines.h"
#include "orlith_model/features/table.h"
#include "orlith_model/store/formula_share.h"
#include "orlith_model/store/store.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/sheet_write/col_width.h"
#include "orlith_xlsx/xml/el.h"
#include "array_cover.h"

namespace orlith_xlsx::sheet_read {

// A shared formula's master cell and its formula, which every dependent's formula
// holds, moved to its cell.
struct Shared {
    orlith_model::cell::FormulaRef formula;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

// What the row reader keeps for one sheet while the part streams.
struct RowPass {
    ArrayCover arrays;
    std::unordered_map<std::uint32_t, Shared> shared;
    std::unordered_set<std::uint32_t> too_long_shared;  // groups whose master's formula was too long
    orlith_model::cell::FormulaShare formulas;  // the sheet's formulas written one by one
    std::uint64_t rows_read = 0;
    std::uint64_t dropped = 0;  // cells and rows outside the grid
    bool over_budget = false;   // a cell was refused by the workbook's cell budget; the read stops
    std::uint32_t next_row = 0;
    orlith_model::store::CellStore::Builder cells;
    // Held back until the part and its relationships have been read, in first-met order.
    std::vector<std::string_view> warnings;
    // The file's texts of formulas that this program would write otherwise.
    std::map<std::pair<std::uint32_t, std::uint32_t>, orlith_model::preserved::KeptFormulaText> formula_texts;
    std::vector<orlith_model::preserved::KeptDataTable> data_tables;  // frames still to take

    void warn(std::string_view text);
};

// One `col` element's record for zero-based columns first … last.
struct ColRecord {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    orlith_model::features::LineInfo info;
};

inline constexpr std::uint32_t HYPERLINK_CAP = 10'000;

// The default sizes as the stream has met them so far, in pixels; the sheet takes them
// only once the whole part has parsed.
struct Defaults {
    float col_width = 64.0f;
    float row_height = 20.0f;
    std::optional<double> col_file_width;  // the default width as written
};

// A colour scale's or data bar's thresholds' attributes as read, where the writer
// would write others; empty vectors where it writes them as read.
struct CfvoTexts {
    std::vector<std::string> cfvos;
    std::vector<std::string> x14_cfvos;
};

// The state of one sheet's pass.
struct Pass {
    read::Ctx& ctx;
    orlith_model::sheet::Sheet sheet;
    RowPass rows = {};
    std::vector<package::Rel> rels = {};
    std::unordered_map<std::string_view, const package::Rel*> rel_by_id = {};  // the first of an id
    Defaults defaults = {};
    bool fit_to_page = false;
    const xml::El* root = nullptr;  // the part's tree while the walk runs
    std::uint32_t hyperlink_cells = 0;  // stored in the whole sheet
    bool hyperlinks_capped = false;
    std::vector<ColRecord> cols = {};  // in document order, applied once the part has parsed
    std::optional<IoError> failure = {};  // a related part over its limit ends the sheet
    // Thresholds' attributes as read, by the index of their format; kept with the
    // format's final form once the extension list has had its say (`keep_thresholds`).
    std::map<std::size_t, CfvoTexts> cfvo_texts = {};

    // The relationship with the id, or none.
    const package::Rel* rel(std::optional<std::string_view> id) const {
        if (!id) return nullptr;
        const auto found = rel_by_id.find(*id);
        return found != rel_by_id.end() ? found->second : nullptr;
    }
};

// The elements handed over while the part streams, besides rows: a part may hold
// millions of column records, which never form one tree. The default sizes come with
// them because a column record compares its width with the default width met before it.
inline constexpr std::string_view STREAMED_COL = "col";
inline constexpr std::string_view STREAMED_FORMAT = "sheetFormatPr";

// The top-level elements left in the tree, in document order.
void walk(Pass& pass, const xml::El& root);

void read_sheet_pr(Pass& pass, const xml::El& el);
void read_sheet_views(Pass& pass, const xml::El& el);
void read_sheet_format(Pass& pass, const xml::El& el);
void read_col(Pass& pass, const xml::El& col);
// One `row` element: its record and its cells. Never fails: what it cannot use it drops
// or keeps simpler, with a held warning.
void read_row(Pass& pass, const xml::El& row);
// Stores the default sizes and the collected records, each column written once: the
// last record of a column wins.
void apply_sizes(Pass& pass);
void read_merges(Pass& pass, const xml::El& el);
void read_hyperlinks(Pass& pass, const xml::El& el);

void read_print_options(Pass& pass, const xml::El& el);
void read_page_margins(Pass& pass, const xml::El& el);
// The fit-to-page switch is looked up in the root's sheetPr when not yet met.
void read_page_setup(Pass& pass, const xml::El& el);
void read_header_footer(Pass& pass, const xml::El& el);
void read_row_breaks(Pass& pass, const xml::El& el);
void read_col_breaks(Pass& pass, const xml::El& el);
void read_sheet_protection(Pass& pass, const xml::El& el);
void read_protected_ranges(Pass& pass, const xml::El& el);
// Held in the context until every sheet is read.
void read_scenarios(Pass& pass, const xml::El& el);

// Conditional formats, validations, the autofilter and the extension list.
void read_cf(Pass& pass, const xml::El& el);
void read_validations(Pass& pass, const xml::El& el);
void read_sheet_autofilter(Pass& pass, const xml::El& el);
void read_ext_list(Pass& pass, const xml::El& el);
// The thresholds' attributes as read of each format that still has them, into `into`.
void keep_thresholds(const Pass& pass, orlith_model::preserved::Preserved& into);

// Each part of a tableParts element read as a table.
void read_table_parts(Pass& pass, const xml::El& el);
std::optional<orlith_model::features::Table> read_table(read::Ctx& ctx, const xml::El& el);
orlith_model::features::TableColumn read_table_column(const xml::El& el);
// The comments parts, then the threaded comments, then the notes' VML when there are comments.
void read_comments(Pass& pass);

// A reference list split at white space; unreadable pieces are dropped.
std::vector<orlith_core::addr::RangeRef> read_sqref(std::string_view text);

using sheet_write::width_px;
using sheet_write::height_px;

}  // namespace orlith_xlsx::sheet_read
