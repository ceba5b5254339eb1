#pragma once

#include <memory>
#include <string>

#include "orlith_ui/services.h"
#include "services/clipboard_cell.h"

namespace orlith::services {

// The outside programs the services run, by name or path.
struct Programs {
    std::string zenity = "zenity";
    std::string opener = "xdg-open";
    std::string lp = "lp";
    std::string lpstat = "lpstat";
};

// The Linux desktop's services: the X11 clipboard (none without `clipboard`),
// zenity's file pickers (none when zenity is not on PATH: the window then uses
// its own chooser), links and the print spooler.
orlith_ui::Services desktop(const Programs& programs, std::shared_ptr<ClipboardCell> clipboard);

}  // namespace orlith::services
