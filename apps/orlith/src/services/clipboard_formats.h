#pragma once

#include <string>
#include <string_view>

namespace orlith::services {

// The HTML flavour other programs read: the fragment inside a minimal UTF-8 document.
std::string clipboard_document(std::string_view fragment);

// Latin-1 for the STRING target: "?" for every character beyond it and every invalid byte.
std::string latin1_from_utf8(std::string_view text);
std::string utf8_from_latin1(std::string_view text);

// Clipboard HTML as UTF-8: text behind a UTF-16 byte-order mark is converted,
// other text kept as it is.
std::string html_as_utf8(std::string_view bytes);

}  // namespace orlith::services
