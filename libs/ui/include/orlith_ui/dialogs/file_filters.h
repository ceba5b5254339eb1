#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orlith_ui::dialogs {

// A named file filter of a file chooser, extensions without the dot.
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

// The file name a save chooser proposes and its filters, the chosen kind first.
struct SaveProposal {
    std::string file_name;
    std::vector<FileFilter> filters;
};
SaveProposal save_proposal(std::string_view suggested);

// The kinds the open path reads, the pictures a sheet takes, and the kinds a save writes.
const std::vector<FileFilter>& workbook_filters();
const std::vector<FileFilter>& picture_filters();
const std::vector<FileFilter>& save_filters();

// Whether the file name ends in one of the filter's extensions, ASCII case ignored.
bool filter_matches(const FileFilter& filter, std::string_view file_name);

}  // namespace orlith_ui::dialogs
