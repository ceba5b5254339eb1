#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_xlsx::xml {

struct Attr {
    std::string name;  // local name
    std::string value;

    friend bool operator==(const Attr&, const Attr&) = default;
};

struct El;

// Text trimmed of white space, then an optional "+" and ASCII digits within range.
std::optional<std::uint32_t> read_u32(std::string_view text) noexcept;
// The same with an optional "-" as well.
std::optional<std::int64_t> read_i64(std::string_view text) noexcept;

// The children of an element that have one name, walked lazily in order.
class Kids {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = El;
        using difference_type = std::ptrdiff_t;
        using pointer = const El*;
        using reference = const El&;

        iterator() = default;
        iterator(const El* at, const El* end, std::string_view name) : at_(at), end_(end), name_(name) { settle(); }
        const El& operator*() const noexcept { return *at_; }
        const El* operator->() const noexcept { return at_; }
        iterator& operator++() noexcept;
        iterator operator++(int) noexcept {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.at_ == b.at_; }

    private:
        void settle() noexcept;

        const El* at_ = nullptr;
        const El* end_ = nullptr;
        std::string_view name_;
    };

    Kids(const El* first, const El* last, std::string_view name) : first_(first), last_(last), name_(name) {}
    iterator begin() const noexcept { return {first_, last_, name_}; }
    iterator end() const noexcept { return {last_, last_, name_}; }

private:
    const El* first_;
    const El* last_;
    std::string_view name_;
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

    // The children with the name, in order, without copying.
    Kids kids(std::string_view name) const noexcept {
        return {children.data(), children.data() + children.size(), name};
    }

    friend bool operator==(const El&, const El&) = default;
};

inline Kids::iterator& Kids::iterator::operator++() noexcept {
    ++at_;
    settle();
    return *this;
}

inline void Kids::iterator::settle() noexcept {
    while (at_ != end_ && at_->name != name_) ++at_;
}

}  // namespace orlith_xlsx::xml
