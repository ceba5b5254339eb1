#pragma once

#include <string>

#include "orlith_engine/doc_state.h"
#include "orlith_ui/i18n/language.h"

namespace orlith_ui::controller {

// The canonical formula text a command asks the editor to start with, as the
// interface language shows it.
std::string begin_edit_text(const std::string& canonical, const orlith_engine::DocState& doc,
                            i18n::Language language);

}  // namespace orlith_ui::controller
