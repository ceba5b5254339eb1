#include "services/file_dialogs.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "orlith_core/utf8.h"
#include "services/spawn.h"

namespace orlith::services {

namespace {

const std::vector<FileFilter>& save_filters() {
    static const std::vector<FileFilter> filters = {
        {"Excel Workbook (.xlsx)", {"xlsx"}},
        {"CSV UTF-8 (.csv)", {"csv"}},
        {"Web Page (.html)", {"html"}},
        {"PDF (.pdf)", {"pdf"}},
    };
    return filters;
}

// GTK's patterns are case-sensitive: each extension also in capitals.
std::string filter_arg(const FileFilter& filter) {
    std::string arg = "--file-filter=" + filter.name + " |";
    for (const auto& extension : filter.extensions) arg += " *." + extension;
    for (const auto& extension : filter.extensions) arg += " *." + orlith_core::utf8::ascii_uppercase(extension);
    return arg;
}

}  // namespace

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

SaveProposal save_proposal(std::string_view suggested) {
    const std::filesystem::path path{std::string(suggested)};
    std::string stem = path.filename().stem().string();
    if (stem.empty() || !orlith_core::utf8::valid(stem)) stem = "Book1";
    std::string extension = path.filename().extension().string();
    if (!extension.empty()) extension = orlith_core::utf8::ascii_lowercase(extension.substr(1));
    const auto& all = save_filters();
    const auto chosen = std::ranges::find_if(all, [&](const FileFilter& f) { return f.extensions[0] == extension; });
    SaveProposal proposal;
    proposal.filters.push_back(chosen != all.end() ? *chosen : all[0]);
    for (const auto& filter : all)
        if (filter.name != proposal.filters[0].name) proposal.filters.push_back(filter);
    proposal.file_name = stem + "." + proposal.filters[0].extensions[0];
    return proposal;
}

std::vector<std::string> zenity_open_args(const std::vector<FileFilter>& filters) {
    std::vector<std::string> args = {"--file-selection"};
    for (const auto& filter : filters) args.push_back(filter_arg(filter));
    return args;
}

std::vector<std::string> zenity_save_args(const SaveProposal& proposal) {
    auto args = zenity_open_args(proposal.filters);
    args.insert(args.end(), {"--save", "--confirm-overwrite", "--filename=" + proposal.file_name});
    return args;
}

std::optional<std::string> run_picker(const std::string& zenity, const std::vector<std::string>& args) {
    auto chosen = output_of(zenity, args);
    if (!chosen) return std::nullopt;
    if (chosen->ends_with('\n')) chosen->pop_back();
    if (chosen->empty()) return std::nullopt;
    return chosen;
}

}  // namespace orlith::services
