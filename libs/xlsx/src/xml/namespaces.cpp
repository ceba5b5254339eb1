/*
 * Keeps the namespace declarations in scope while a reader walks nested tags, and resolves
 * prefixes against them. Bindings sit in one flat stack, and each push records its height so that
 * the matching pop can cut it back. Push an element's tag before resolving its own names, and pop
 * once it ends.
 */
#include "orlith_xlsx/xml/namespaces.h"

#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_xlsx::xml {
namespace {

constexpr std::string_view XML_URI = "http://www.w3.org/XML/1998/namespace";

// The prefix of a raw name (the text before its last ":"), or none.
std::optional<std::string_view> prefix_of(std::string_view raw) noexcept {
    const std::size_t colon = raw.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return raw.substr(0, colon);
}

}  // namespace

void Namespaces::push(const Event& tag) {
    // Recorded even for a tag that declares nothing, so that pushes and pops stay paired.
    frames_.push_back(bindings_.size());
    RawAttrs attrs = tag.attrs();
    RawAttr attr;
    while (attrs.next(attr)) {
        if (attr.malformed) continue;
        std::string prefix;
        if (attr.key == "xmlns") {
            prefix.clear();
        } else if (attr.key.starts_with("xmlns:") && attr.key.size() > 6) {
            prefix = attr.key.substr(6);
        } else {
            continue;
        }
        std::string uri;
        append_attr_value(attr.value, uri);
        bindings_.push_back({std::move(prefix), std::move(uri)});
    }
}

void Namespaces::pop() {
    if (frames_.empty()) return;
    bindings_.resize(frames_.back());
    frames_.pop_back();
}

std::optional<std::string_view> Namespaces::lookup(std::string_view prefix) const {
    if (prefix == "xml") return XML_URI;
    // Searched from the back, so an inner declaration hides an outer one.
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
        if (it->prefix == prefix) {
            // An empty URI cancels the prefix: the search stops here instead of going on to an
            // outer binding.
            if (it->uri.empty()) return std::nullopt;
            return std::string_view(it->uri);
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> Namespaces::element_uri(std::string_view raw_name) const {
    return lookup(prefix_of(raw_name).value_or(std::string_view()));
}

std::optional<std::string_view> Namespaces::attribute_uri(std::string_view raw_key) const {
    const auto prefix = prefix_of(raw_key);
    // An attribute without a prefix has no namespace; the default one applies to elements only.
    if (!prefix) return std::nullopt;
    return lookup(*prefix);
}

}  // namespace orlith_xlsx::xml
