#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlith::services {

// A named file filter of a picker, extensions without the dot.
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

// The file name the save picker proposes and its filters, the chosen kind first.
struct SaveProposal {
    std::string file_name;
    std::vector<FileFilter> filters;
};
SaveProposal save_proposal(std::string_view suggested);

const std::vector<FileFilter>& workbook_filters();
const std::vector<FileFilter>& picture_filters();

// zenity's arguments for an open picker and for a save picker.
std::vector<std::string> zenity_open_args(const std::vector<FileFilter>& filters);
std::vector<std::string> zenity_save_args(const SaveProposal& proposal);

// Runs the picker: the chosen path's bytes as they are, nothing when the user
// cancelled or zenity failed.
std::optional<std::string> run_picker(const std::string& zenity, const std::vector<std::string>& args);

}  // namespace orlith::services
