#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/doc_state.h"
#include "orlith_engine/journal_entry.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/services.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// The start page, the save prompts, the action journal, the information
// dialogs and Pick From List: what they show and what their buttons do.
namespace orlith_ui::dialogs::files_reports {

using orlith_engine::JournalEntry;

inline constexpr std::size_t JOURNAL_SHOWN = 500;
// "edit.find {"what":"x"}", newest first, the 500 newest.
std::vector<std::string> journal_lines(std::span<const JournalEntry> journal);

// The distinct texts of the cells above the active cell, up to the first empty
// one or row 1, in byte order; an error gives its code ("#N/A").
std::vector<std::string> pick_list_values(const orlith_engine::DocState& doc);

// The journal's lines, formatted again only when its length or newest entry changed.
class JournalView {
public:
    const std::vector<std::string>& lines(std::span<const JournalEntry> journal);

private:
    std::size_t size_ = 0;
    std::optional<JournalEntry> newest_;
    std::vector<std::string> lines_;
};

// Pick list values remembered by (document, workbook snapshot, sheet, cell), so
// a long column is walked once. The snapshot is held, so its identity is never reused.
class PickList {
public:
    const std::vector<std::string>& values(const orlith_engine::DocState& doc);

private:
    std::uint64_t uid_ = 0;
    std::optional<orlith_engine::WorkbookHandle> book_;
    std::size_t sheet_ = 0;
    orlith_core::addr::CellRef cell_;
    std::vector<std::string> values_;
};

// The active sheet's comments by cell, each {"author", "cell": "AA10", "text"};
// none when the active sheet index names no sheet.
std::optional<nlohmann::json> comment_list(const orlith_model::workbook::Workbook& workbook);

// The last (file name, bytes) a host's picker delivered, taken out; the lock is held for the move only.
std::optional<std::pair<std::string, std::vector<std::uint8_t>>> take_picked(IncomingFiles& list);
// The last component of a path; none when it is not UTF-8.
std::optional<std::string> file_name_text(std::string_view path);

// "Copy.csv": the name the save-file dialog suggests for a copy.
std::string copy_name(std::string_view format);
// "file.exportCsv" for exactly "csv", "file.exportHtml" for exactly "html", else "file.saveAs".
std::string_view save_copy_command(std::string_view format);
// Values "format" when it is text, else "xlsx".
std::string copy_format(const nlohmann::json& values);
// Save a Copy's OK: to the typed "path", else where the host's save dialog
// says; nothing without either. Failures are shown.
void save_copy(SheetApp& app, const nlohmann::json& values);

// "Do you want to save the changes you made to Budget.xlsx?"; "this workbook" when "title" is not text.
std::string save_question(const nlohmann::json& values, i18n::Language language = {});
// "Don't Save": the prompt's document closes unsaved, brought forward first
// when another is active; nothing when it was closed meanwhile.
void dont_save(SheetApp& app, const Dialog& prompt);
// "Save": false when the cell entry is refused (the prompt stays). Otherwise the
// prompt's document is saved and, once nothing is left unsaved, closed.
bool save_and_close(SheetApp& app, const Dialog& prompt);

struct Sample {
    std::string_view caption;
    std::string_view name;  // empty: a blank workbook
};
inline constexpr std::array<Sample, 4> SAMPLES = {{
    {"Blank workbook", ""},
    {"Household Budget", "budget"},
    {"Quarterly Sales Dashboard", "sales"},
    {"Gradebook", "grades"},
}};
// "file.new" with the sample, failures shown.
void new_workbook(SheetApp& app, const Sample& sample);

// The builders. Information dialogs run their command once, now; a failure leaves `data` absent.
std::optional<Dialog> open_start(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_save_copy(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_save_changes(SheetApp& app, const nlohmann::json& argument);
// Asks before a workbook's stored scripts run: {"name"} of the script to run on "Run".
std::optional<Dialog> open_run_scripts(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_journal(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_statistics(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_evaluate_formula(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_error_checking(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_accessibility(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_pick_list(SheetApp& app, const nlohmann::json& argument);

}  // namespace orlith_ui::dialogs::files_reports
