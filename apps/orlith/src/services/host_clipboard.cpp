#include "services/host_clipboard.h"

#include "orlith_core/log.h"

namespace orlith::services {

std::optional<host::TextClipboard> text_clipboard(const std::shared_ptr<ClipboardCell>& cell) {
    if (!cell) return std::nullopt;
    return host::TextClipboard{
        .read = [cell]() -> std::optional<std::string> {
            auto clipboard = cell->get();
            return clipboard ? clipboard.value()->text() : std::nullopt;
        },
        .write = [cell](const std::string& text) {
            auto clipboard = cell->get();
            const orlith_core::Result<void> written = clipboard ? clipboard.value()->set(std::nullopt, text)
                                                                : orlith_core::Result<void>(orlith_core::fail(clipboard.error()));
            if (!written)
                orlith_core::log::emit(orlith_core::log::Level::Warn, "orlith::services",
                                       [&] { return "cannot copy to the clipboard: " + written.error(); });
        },
    };
}

}  // namespace orlith::services
