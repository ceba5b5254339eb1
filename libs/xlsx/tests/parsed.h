#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "orlith_model/style/color.h"
#include "orlith_xlsx/xml/parse.h"

// The root element of a fixture, or an empty element (and a failure) when it does not parse.
inline orlith_xlsx::xml::El parsed(std::string_view doc) {
    auto root = orlith_xlsx::xml::parse(doc);
    EXPECT_TRUE(root) << doc;
    return root ? std::move(*root) : orlith_xlsx::xml::El{};
}

namespace orlith_model::style {
// Colours in failure messages: "auto", "rgb FF0000", "theme 1 500".
inline void PrintTo(Color c, std::ostream* os) {
    switch (c.kind()) {
    case Color::Kind::Auto: *os << "auto"; break;
    case Color::Kind::Rgb: *os << "rgb " << std::hex << c.rgb() << std::dec; break;
    case Color::Kind::Theme: *os << "theme " << int(c.theme_index()) << " " << c.tint(); break;
    }
}
}  // namespace orlith_model::style
