#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_xlsx::xml {

struct Attr {
    std::string name;  // local name
    std::string value;

    friend bool operator==(const Attr&, const Attr&) = default;
};

// One parsed element: local names (prefixes cut, namespace declarations dropped),
// attributes in document order with duplicates kept, children in document order and
// all character data directly inside it. Copying copies the subtree.
struct El {
    std::string name;
    std::vector<Attr> attrs;
    std::vector<El> children;
    std::string text;

    // Queries take the first attribute or child with the name, compared exactly.
    std::optional<std::string_view> attr(std::string_view name) const noexcept;
    // The value trimmed of white space: "1", "t", "true", "on" or "0", "f", "false", "off".
    std::optional<bool> attr_bool(std::string_view name) const noexcept;
    // Trimmed: an optional "+" (or "-" for i64) and ASCII digits within range.
    std::optional<std::uint32_t> attr_u32(std::string_view name) const noexcept;
    std::optional<std::int64_t> attr_i64(std::string_view name) const noexcept;
    // Trimmed decimal notation with a finite value: no words, hexadecimal or commas.
    std::optional<double> attr_f64(std::string_view name) const noexcept;

    const El* child(std::string_view name) const noexcept;
    // The first child of each name in turn; the element itself for no names.
    const El* path(std::initializer_list<std::string_view> names) const noexcept;

    // The children with the name, in order, as a lazy view.
    auto kids(std::string_view name) const {
        return children | std::views::filter([name](const El& el) { return el.name == name; });
    }

    friend bool operator==(const El&, const El&) = default;
};

}  // namespace orlith_xlsx::xml
