#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_engine/cmd/ctx.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::edit {

// Which parts of each cell a paste carries.
enum class PasteWhat {
    All, Formulas, Values, Formats, Comments, Validation, AllExceptBorders, ColumnWidths,
    FormulasAndNumberFormats, ValuesAndNumberFormats
};

// The word as the command reads it, letter case counting; "notes" is "comments".
std::optional<PasteWhat> paste_what(std::string_view word);

struct PasteOptions {
    PasteWhat what = PasteWhat::All;
    std::string operation = "none";
    bool skip_blanks = false;
    bool link = false;
};

// What one paste fixes for all its cells.
struct PasteSource {
    const orlith_model::workbook::Workbook& wb;  // the clipboard's snapshot
    const orlith_model::sheet::Sheet& sheet;     // the copied sheet in it
    std::size_t index = 0;                       // that sheet's index
    bool move = false;
    bool same_doc = false;
    // For a move: the cells and pictures taken from the block, row-major.
    std::vector<std::pair<orlith_core::addr::CellRef, orlith_model::cell::Cell>> taken;
    orlith_model::sheet::PictureMap taken_pictures;
};

// Writes target cells of one paste, one source cell at a time, into the
// transaction's workbook. Styles of another document are interned once each,
// and its text runs go along with the texts they belong to.
class CellTransfer {
public:
    CellTransfer(const PasteOptions& options, PasteSource& source, Ctx& ctx, std::size_t target_index,
                 orlith_model::sheet::Sheet& target);

    void transfer(orlith_core::addr::CellRef from, orlith_core::addr::CellRef to);
    // Appends the pasted cells' rules after the sheet's own, in paste order, and
    // gives the workbook the runs of texts pasted from another document.
    void finish();

private:
    const orlith_model::cell::Cell* source_cell(orlith_core::addr::CellRef from) const;
    const orlith_core::Shared<orlith_model::cell::CellPicture>* source_picture(orlith_core::addr::CellRef from) const;
    orlith_model::cell::FormulaRef link_formula(orlith_core::addr::CellRef from) const;
    // The formula a pasted cell gets; empty when the source's does not parse.
    orlith_model::cell::FormulaRef adjusted(const orlith_model::cell::FormulaRef& formula,
                                            orlith_core::addr::CellRef from, orlith_core::addr::CellRef to) const;
    orlith_model::style::StyleId mapped_style(orlith_model::style::StyleId id);
    void paste_validation(orlith_core::addr::CellRef from, orlith_core::addr::CellRef to);
    void paste_column(orlith_core::addr::CellRef from, orlith_core::addr::CellRef to);
    void paste_comment(orlith_core::addr::CellRef from, orlith_core::addr::CellRef to);
    void carry_runs(const orlith_core::value::Value& pasted);

    const PasteOptions& options_;
    PasteSource& source_;
    Ctx& ctx_;
    std::size_t target_index_;
    orlith_model::sheet::Sheet& target_;
    std::vector<std::optional<orlith_model::style::StyleId>> style_cache_;  // by source style id
    // Each covers one target, and no target is visited twice, so later cells
    // need only look at the sheet's own rules.
    std::vector<orlith_model::features::Validation> pasted_rules_;
    // The target's runs and those of texts pasted from another document; made at the first such text.
    std::shared_ptr<orlith_model::features::RichTexts> runs_;
};

}  // namespace orlith_engine::cmd::edit
