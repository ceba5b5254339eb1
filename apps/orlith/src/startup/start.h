#pragma once

#include "logging/app_logger.h"
#include "orlith_ui/sheet_app.h"
#include "services/clipboard_cell.h"
#include "startup/locale_language.h"
#include "startup/options.h"

namespace orlith {

// Start-up from the log file to the command-line paths: attaches the log file
// (when `logger` is ours), builds the session with the sample or a blank
// workbook, the controller with the desktop's services (the system clipboard
// through `clipboard`, none without it), reads the state files and opens the paths.
orlith_ui::SheetApp start(const Options& options, logging::AppLogger* logger, const GetEnv& getenv,
                          std::shared_ptr<services::ClipboardCell> clipboard);

}  // namespace orlith
