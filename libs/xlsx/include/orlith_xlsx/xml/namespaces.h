#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_xlsx/xml/tokenizer.h"

namespace orlith_xlsx::xml {

// The namespace declarations in scope while a caller walks raw events: push on every
// Start and Empty event, pop on the matching End (at once after an Empty).
class Namespaces {
public:
    void push(const Event& tag);
    void pop();

    // The URI of a raw element name's prefix, or the default namespace when it has
    // none; none when the prefix is unbound (or the default namespace is empty).
    std::optional<std::string_view> element_uri(std::string_view raw_name) const;
    // The URI of a raw attribute key's prefix; an unprefixed key is in no namespace.
    std::optional<std::string_view> attribute_uri(std::string_view raw_key) const;

private:
    std::optional<std::string_view> lookup(std::string_view prefix) const;

    struct Binding {
        std::string prefix;  // empty: the default namespace
        std::string uri;     // empty: undeclared
    };
    std::vector<Binding> bindings_;
    std::vector<std::size_t> frames_;  // the size of bindings_ before each push
};

}  // namespace orlith_xlsx::xml
