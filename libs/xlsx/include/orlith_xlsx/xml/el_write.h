#pragma once

#include <string>
#include <string_view>

#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::xml {

// The element and everything under it as XML text again, each element name after
// `prefix` ("a:"), attributes as read; for an element kept whole from a part whose
// elements share one namespace.
std::string element_text(const El& element, std::string_view prefix);

// The element's attributes as read, each after a space.
std::string attrs_text(const El& element);

}  // namespace orlith_xlsx::xml
