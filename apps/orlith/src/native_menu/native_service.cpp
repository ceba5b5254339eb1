#include "native_menu/menu_service.h"

namespace orlith::native_menu {

std::unique_ptr<MenuService> native_service() { return nullptr; }

}  // namespace orlith::native_menu
