#include "orlith_ui/now_ms.h"

#include <chrono>

namespace orlith_ui {

double now_ms() noexcept {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    double ms = std::chrono::duration<double, std::milli>(since).count();
    return ms > 0 ? ms : 0;
}

}  // namespace orlith_ui
