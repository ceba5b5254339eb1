/*
 * Turns an element tree back into XML text, recursing from the root and putting the same prefix
 * before each element name but not before attribute names.
 */
#include "orlith_xlsx/xml/el_write.h"

#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::xml {

namespace {

// Kept elements nest no deeper than this; deeper ones are left out.
constexpr int MAX_KEPT_DEPTH = 64;

// The root has depth 0, so 65 levels are written; an element at depth 65 is dropped with its
// subtree.
void append_element(std::string& out, const El& element, std::string_view prefix, int depth) {
    if (depth > MAX_KEPT_DEPTH) return;
    out.append("<").append(prefix).append(element.name).append(attrs_text(element));
    if (element.children.empty() && element.text.empty()) {
        out.append("/>");
        return;
    }
    // The text goes out whole before the first child; where it stood among the children is not
    // restored.
    out.append(">").append(esc(element.text));
    for (const El& child : element.children) append_element(out, child, prefix, depth + 1);
    out.append("</").append(prefix).append(element.name).append(">");
}

}  // namespace

std::string attrs_text(const El& element) {
    std::string out;
    for (const Attr& attr : element.attrs)
        out.append(" ").append(attr.name).append("=\"").append(esc_attr(attr.value)).append("\"");
    return out;
}

std::string element_text(const El& element, std::string_view prefix) {
    std::string out;
    append_element(out, element, prefix, 0);
    return out;
}

}  // namespace orlith_xlsx::xml
