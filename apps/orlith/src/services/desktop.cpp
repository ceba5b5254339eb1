#include "services/desktop.h"

#include "orlith_core/log.h"
#include "print/services.h"
#include "services/clipboard_formats.h"
#include "services/file_dialogs.h"
#include "services/links.h"
#include "services/picker_run.h"
#include "services/spawn.h"

namespace orlith::services {

namespace {

void add_clipboard(orlith_ui::Services& services, const std::shared_ptr<ClipboardCell>& cell) {
    services.set_clipboard = [cell](const std::string& html, const std::string& text) -> orlith_core::Result<void> {
        auto clipboard = cell->get();
        if (!clipboard) return orlith_core::fail(clipboard.error());
        return clipboard.value()->set(clipboard_document(html), text);
    };
    services.clipboard_html = [cell]() -> std::optional<std::string> {
        auto clipboard = cell->get();
        return clipboard ? clipboard.value()->html() : std::nullopt;
    };
    services.clipboard_text = [cell]() -> std::optional<std::string> {
        auto clipboard = cell->get();
        return clipboard ? clipboard.value()->text() : std::nullopt;
    };
    services.clipboard_taken = [cell]() -> std::uint64_t {
        auto clipboard = cell->get();
        return clipboard ? clipboard.value()->times_taken() : 0;
    };
}

void add_pickers(orlith_ui::Services& services, const std::string& zenity) {
    services.pick_workbook = [zenity] { return PickerRun::start(zenity, zenity_open_args(workbook_filters())); };
    services.pick_picture = [zenity] { return PickerRun::start(zenity, zenity_open_args(picture_filters())); };
    services.pick_save_path = [zenity](const std::string& suggested) -> std::unique_ptr<orlith_ui::OpenChooser> {
        return PickerRun::start(zenity, zenity_save_args(save_proposal(suggested)));
    };
}

}  // namespace

orlith_ui::Services desktop(const Programs& programs, std::shared_ptr<ClipboardCell> clipboard) {
    orlith_ui::Services services;
    if (clipboard) add_clipboard(services, clipboard);
    if (on_path(programs.zenity)) {
        add_pickers(services, programs.zenity);
    } else {
        orlith_core::log::emit(orlith_core::log::Level::Warn, "orlith::services",
                               [] { return std::string("zenity not found; the window's own file chooser serves instead"); });
    }
    services.open_link = [opener = programs.opener](const std::string& link) { (void)open_link(opener, link); };
    const orlith_print::Tools spooler{programs.lp, programs.lpstat};
    services.print_discover = print::discover(spooler);
    services.print_submit = print::submit(spooler);
    return services;
}

}  // namespace orlith::services
