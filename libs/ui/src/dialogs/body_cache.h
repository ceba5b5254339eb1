#pragma once

#include <memory>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui::dialogs {

// The body's derived data of type T, made on first use. A kind keeps one type for its dialog's life.
template <typename T>
T& body_cache(Dialog& dialog) {
    if (!dialog.cache) dialog.cache = std::make_shared<T>();
    return *static_cast<T*>(dialog.cache.get());
}

}  // namespace orlith_ui::dialogs
