/*
 * Gathers what the file and report dialogs show: journal lines, pick list entries, comments,
 * picked files and names for copies. JournalView and PickList keep their last result and rebuild
 * it only when their source looks different, so they can be asked repeatedly at little cost. The
 * plain functions beneath them compute the result afresh on each call.
 */
#include "orlith_ui/dialogs/files_reports.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "orlith_core/utf8.h"

namespace orlith_ui::dialogs::files_reports {

using nlohmann::json;

namespace {

// Shown text never throws on a kept file-name byte: it becomes U+FFFD.
std::string shown_json(const json& value, int indent) {
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

// An error value shows its literal; a value that cannot be turned into text becomes an empty
// string.
std::string cell_text(const orlith_core::value::Value& value) {
    if (value.is_error()) return std::string(value.as_error().literal());
    auto text = value.to_text();
    return text ? std::move(text).value() : std::string();
}

}  // namespace

// Newest first, at most JOURNAL_SHOWN lines: entries a, b, c come out as c, b, a. Taking the
// smaller count keeps the reverse iterator inside the journal.
std::vector<std::string> journal_lines(std::span<const JournalEntry> journal) {
    std::vector<std::string> lines;
    const std::size_t shown = std::min(journal.size(), JOURNAL_SHOWN);
    lines.reserve(shown);
    for (auto it = journal.rbegin(); it != journal.rbegin() + static_cast<std::ptrdiff_t>(shown); ++it)
        lines.push_back(it->first + ' ' + shown_json(*it->second, -1));
    return lines;
}

// Compares only the length and the newest entry. That notices an append, even when an old entry is
// dropped to keep the length equal, but it relies on older entries not being changed in place.
const std::vector<std::string>& JournalView::lines(std::span<const JournalEntry> journal) {
    const bool same = journal.size() == size_ && (journal.empty() ? !newest_ : newest_ && *newest_ == journal.back());
    if (!same) {
        lines_ = journal_lines(journal);
        size_ = journal.size();
        newest_ = journal.empty() ? std::nullopt : std::optional<JournalEntry>(journal.back());
    }
    return lines_;
}

// Collects the texts directly above the active cell up to the first empty one. With "b", "a", "b"
// above it the result is "a", "b", because the set sorts and removes duplicates.
std::vector<std::string> pick_list_values(const orlith_engine::DocState& doc) {
    const auto index = doc.wb->active_sheet_index();
    const auto* sheet = index ? doc.wb->sheet(*index) : nullptr;
    if (sheet == nullptr) return {};
    const auto col = doc.sel.active.col;
    std::set<std::string> texts;
    // Tests row before reading row - 1, so the top row yields an empty list.
    for (auto row = doc.sel.active.row; row > 0; --row) {
        const auto value = sheet->value(row - 1, col);
        if (value.is_empty()) break;
        texts.insert(cell_text(value));
    }
    return {texts.begin(), texts.end()};
}

const std::vector<std::string>& PickList::values(const orlith_engine::DocState& doc) {
    const std::size_t sheet = doc.wb->active_sheet_index().value_or(0);
    // The list is refreshed after an edit only if the edit gives the document a different workbook
    // handle; changing cells behind the same handle would leave it stale.
    if (!book_ || !book_->ptr_eq(doc.wb) || uid_ != doc.uid || sheet_ != sheet || cell_ != doc.sel.active) {
        values_ = pick_list_values(doc);
        uid_ = doc.uid;
        book_ = doc.wb;
        sheet_ = sheet;
        cell_ = doc.sel.active;
    }
    return values_;
}

// No active sheet gives nullopt, while a sheet without comments gives an empty array.
std::optional<json> comment_list(const orlith_model::workbook::Workbook& workbook) {
    const auto index = workbook.active_sheet_index();
    const auto* sheet = index ? workbook.sheet(*index) : nullptr;
    if (sheet == nullptr) return std::nullopt;
    json list = json::array();
    for (const auto& [cell, comment] : *sheet->comments)
        list.push_back({{"cell", cell.a1()}, {"author", comment.author}, {"text", comment.text}});
    return list;
}

// Hands over the file added last and removes it, all under the lock, so no file is taken twice.
std::optional<std::pair<std::string, std::vector<std::uint8_t>>> take_picked(IncomingFiles& list) {
    const std::lock_guard lock(list.mutex);
    if (list.files.empty()) return std::nullopt;
    auto taken = std::move(list.files.back());
    list.files.pop_back();
    return taken;
}

// Gives nullopt when the name is not valid UTF-8.
std::optional<std::string> file_name_text(std::string_view path) {
    std::string name = std::filesystem::path(path).filename().string();
    if (!orlith_core::utf8::valid(name)) return std::nullopt;
    return name;
}

std::string copy_name(std::string_view format) { return "Copy." + std::string(format); }

// Formats other than "csv" and "html" go to the general save command.
std::string_view save_copy_command(std::string_view format) {
    if (format == "csv") return "file.exportCsv";
    if (format == "html") return "file.exportHtml";
    return "file.saveAs";
}

}  // namespace orlith_ui::dialogs::files_reports
