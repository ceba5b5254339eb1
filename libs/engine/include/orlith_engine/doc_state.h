#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orlith_calc/recalc/calc.h"
#include "orlith_core/addr.h"
#include "orlith_core/shared.h"
#include "orlith_engine/io/file_kind.h"
#include "orlith_engine/selection.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {

namespace cmd::automate {
struct StoredScriptTrust;
}

using WorkbookHandle = orlith_core::Shared<orlith_model::workbook::Workbook>;

// Document ids, unique for the life of the process; only DocState::make draws one.
extern std::atomic<std::uint64_t> NEXT_UID;

// One step of undo or redo: what to restore.
struct HistoryEntry {
    std::string label;  // the command's label without a trailing ellipsis
    selection::Selection sel;
    WorkbookHandle wb;
    std::vector<selection::Selection> sels;  // each sheet's selection as it was left
    // The formula cells `wb` had left to calculate when it was current: its
    // values are current but for these.
    std::vector<orlith_calc::CellKey> unfinished;
};

// The scroll position the grid shows for one sheet.
struct SheetView {
    std::size_t sheet = 0;
    orlith_core::addr::CellRef top_left;
};

// One open document. It is edited exactly when `wb` and `saved` are different
// handles; contents are never compared.
struct DocState {
    WorkbookHandle wb;
    orlith_calc::recalc::Calc calc;
    selection::Selection sel;
    std::vector<HistoryEntry> undo;  // newest last
    std::vector<HistoryEntry> redo;  // newest last
    std::optional<std::filesystem::path> path;
    WorkbookHandle saved;  // as last opened or saved
    std::string title;
    std::vector<selection::Selection> sels;  // by sheet index, as each sheet was left
    std::vector<std::pair<std::string, std::string>> unlocked_ranges;  // (sheet name, range title)
    std::uint64_t generation = 1;  // grows with every undo entry, undo and redo
    std::uint64_t uid = 0;
    std::optional<io::FileKind> kind;  // for a path whose extension names none
    // Set for a document read from a file, whose stored scripts ask before they
    // run; its windows share the one answer, which ends with them.
    std::shared_ptr<cmd::automate::StoredScriptTrust> script_trust;

    // Recalculates the workbook and wraps it, unedited, with the active sheet's
    // stored active cell selected.
    // A recalculation longer than `moment` stops there and goes on through resume_calculation.
    static DocState make(orlith_model::workbook::Workbook book, std::optional<std::filesystem::path> path,
                         std::string title, std::optional<std::chrono::milliseconds> moment = std::nullopt);

    // A recalculation paused at its deadline goes on: the workbook calculates
    // automatically and cells are left, not held by a stop.
    bool calculating() const noexcept;
    // Goes on with it for at most `slice` (to its end without one); an unedited document stays unedited.
    void resume_calculation(std::optional<std::chrono::milliseconds> slice);

    // The file name of the path, else the stored title.
    std::string display_title() const;
    // Makes a sheet active, keeping each sheet's selection; an unedited document stays unedited.
    void wb_switch_sheet(std::size_t index);
    // Records the grid's scroll positions and the active cell in the workbook,
    // copying only when something differs. Never makes the document edited.
    void store_view(std::span<const SheetView> views);
};

// Gives a document's recalculations a deadline `moment` from now for the guard's
// life; without a moment they run to their end.
class CalcDeadline {
public:
    CalcDeadline(orlith_calc::recalc::Calc& calc, std::optional<std::chrono::milliseconds> moment) : calc_(calc) {
        if (moment) calc_.deadline = std::chrono::steady_clock::now() + *moment;
    }
    ~CalcDeadline() { calc_.deadline.reset(); }
    CalcDeadline(const CalcDeadline&) = delete;
    CalcDeadline& operator=(const CalcDeadline&) = delete;

private:
    orlith_calc::recalc::Calc& calc_;
};

}  // namespace orlith_engine
