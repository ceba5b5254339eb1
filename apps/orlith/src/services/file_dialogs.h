#pragma once

#include <string>
#include <vector>

#include "orlith_ui/dialogs/file_filters.h"

namespace orlith::services {

// The filters are the interface's, so zenity and the window's own chooser offer the same kinds.
using orlith_ui::dialogs::FileFilter;
using orlith_ui::dialogs::picture_filters;
using orlith_ui::dialogs::save_proposal;
using orlith_ui::dialogs::SaveProposal;
using orlith_ui::dialogs::workbook_filters;

// zenity's arguments for an open picker and for a save picker.
std::vector<std::string> zenity_open_args(const std::vector<FileFilter>& filters);
std::vector<std::string> zenity_save_args(const SaveProposal& proposal);

}  // namespace orlith::services
