#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orlith_ui/i18n/language.h"

namespace orlith_ui::i18n {

// A message from the engine or a reader, as the window shows it in `language`:
// its own row; else the template whose fixed words it matches (the most of
// them), filled with the words each placeholder stood for; else, sentence by
// sentence, the same. A "{reason}" stands for a message of its own and is
// shown the same way; other values (names, numbers, paths) stay as written,
// and so does a message that matches nothing.
std::string shown_message(Language language, std::string_view english);

// The catalogue key a whole message is shown from: its own, or the template it
// matches; none when it has neither (it may still be shown sentence by sentence).
std::optional<std::string_view> message_key(std::string_view english);

}  // namespace orlith_ui::i18n
