/*
 * Keeps the file type lists for spreadsheets, pictures and saving, and works out names and matches
 * from them. Each list is built on its first call and then shared by reference. A save proposal
 * copies the save list, moves the type that fits the suggested name to the front and takes the
 * file extension from there, so name and first filter agree.
 */
#include "orlith_ui/dialogs/file_filters.h"

#include <algorithm>
#include <filesystem>

#include "orlith_core/utf8.h"

namespace orlith_ui::dialogs {

const std::vector<FileFilter>& workbook_filters() {
    static const std::vector<FileFilter> filters = {
        {"Spreadsheets", {"xlsx", "xlsm", "xls", "xlsb", "ods", "csv", "tsv", "txt", "json"}},
        {"Excel Workbook", {"xlsx", "xlsm"}},
        {"Excel 97-2003 Workbook (import)", {"xls"}},
        {"Excel Binary Workbook (data import)", {"xlsb"}},
        {"OpenDocument Spreadsheet (data import)", {"ods"}},
        {"CSV", {"csv"}},
    };
    return filters;
}

const std::vector<FileFilter>& picture_filters() {
    static const std::vector<FileFilter> filters = {{"Pictures (PNG, JPEG)", {"png", "jpg", "jpeg"}}};
    return filters;
}

const std::vector<FileFilter>& save_filters() {
    static const std::vector<FileFilter> filters = {
        {"Excel Workbook (.xlsx)", {"xlsx"}},
        {"CSV UTF-8 (.csv)", {"csv"}},
        {"Web Page (.html)", {"html"}},
        {"PDF (.pdf)", {"pdf"}},
    };
    return filters;
}

// "data/report.CSV" proposes "report.csv" with CSV first; "notes.txt" fits no save type and
// becomes "notes.xlsx".
SaveProposal save_proposal(std::string_view suggested) {
    const std::filesystem::path path{std::string(suggested)};
    std::string stem = path.filename().stem().string();
    if (stem.empty() || !orlith_core::utf8::valid(stem)) stem = "Book1";
    std::string extension = path.filename().extension().string();
    if (!extension.empty()) extension = orlith_core::utf8::ascii_lowercase(extension.substr(1));
    const auto& all = save_filters();
    // Reads extensions[0], so an entry in save_filters() must have at least one extension.
    const auto chosen = std::ranges::find_if(all, [&](const FileFilter& f) { return f.extensions[0] == extension; });
    SaveProposal proposal;
    proposal.filters.push_back(chosen != all.end() ? *chosen : all[0]);
    // The other types keep their order. They are told apart by name, so two save filters must not
    // share one.
    for (const auto& filter : all)
        if (filter.name != proposal.filters[0].name) proposal.filters.push_back(filter);
    proposal.file_name = stem + "." + proposal.filters[0].extensions[0];
    return proposal;
}

bool filter_matches(const FileFilter& filter, std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    // A name without a dot, or with its only dot in front such as ".csv", counts as having no
    // extension.
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view extension = file_name.substr(dot + 1);
    return std::ranges::any_of(filter.extensions, [&](const std::string& known) {
        return orlith_core::utf8::eq_ignore_ascii_case(extension, known);
    });
}

}  // namespace orlith_ui::dialogs
