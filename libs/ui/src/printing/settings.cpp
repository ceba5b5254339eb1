#include "orlith_ui/printing/settings.h"

namespace orlith_ui::printing {

// No printer discovery on this platform yet, so every call declines.
std::optional<orlith_core::Result<nlohmann::json>> settings(State&, const nlohmann::json&, const Services&) {
    return std::nullopt;
}

}  // namespace orlith_ui::printing
