#include "orlith_xlsx/xml/xstring.h"

#include "orlith_core/utf8.h"
#include "xstring_escape.h"

namespace orlith_xlsx::xml {

std::string decode_xstring(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto code = escape_at(text, i);
        if (code && (*code < 0xD800 || *code > 0xDFFF)) {
            orlith_core::utf8::encode(*code, out);
            i += ESCAPE_LENGTH;
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

std::string rich_text(const El& el) {
    std::string plain;
    for (const El& child : el.children) {
        if (child.name == "t") {
            plain += child.text;
        } else if (child.name == "r") {
            for (const El& t : child.kids("t")) plain += t.text;
        }
    }
    return decode_xstring(plain);
}

}  // namespace orlith_xlsx::xml
