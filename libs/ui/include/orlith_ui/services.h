#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_ui/controller/system_chooser.h"
#include "orlith_ui/printing/printer.h"

namespace orlith_ui {

// Files a host hands over as (file name, bytes); other threads add, the frame drains.
struct IncomingFiles {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
};

// The host's clipboard, file dialog and link callbacks. An empty member is a
// service this host does not offer; without file dialogs the window asks with
// its own file chooser.
struct Services {
    // System file choosers: each shows one to be asked each frame, or gives none
    // when it cannot start.
    StartChooser pick_workbook;
    StartChooser pick_picture;
    // A chooser that answers later: it adds the chosen file to the list it was
    // handed, from any thread. Absent where the immediate chooser serves.
    std::function<void(std::shared_ptr<IncomingFiles>)> pick_picture_later;
    // Given the suggested file name.
    std::function<std::unique_ptr<OpenChooser>(const std::string&)> pick_save_path;
    std::function<void(const std::string&)> open_link;
    std::function<orlith_core::Result<void>(const std::string& html, const std::string& text)> set_clipboard;
    std::function<std::optional<std::string>()> clipboard_html;
    std::function<std::optional<std::string>()> clipboard_text;
    // How often another program has taken the system clipboard from this one; cheap to ask each frame.
    std::function<std::uint64_t()> clipboard_taken;
    // Offers a file name with its bytes to the user.
    std::function<void(const std::string&, std::vector<std::uint8_t>)> save_file;
    // Asks the host to pick a file to open.
    std::function<void()> request_open;
    std::shared_ptr<IncomingFiles> incoming_files;
    // The system spooler, run on worker threads.
    printing::DiscoveryService print_discover;
    printing::SubmitService print_submit;
    // Takes a rendered PDF on hosts without a spooler.
    std::function<void(std::vector<std::uint8_t>)> print_pdf;
};

}  // namespace orlith_ui
