#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_xlsx::pivot {

// The item labels of a cache field, stored end to end: a cache may hold millions of
// short labels, and one object each would outweigh the text.
class ItemLabels {
public:
    void reserve(std::size_t count) { ends_.reserve(count); }
    void push_back(std::string_view label) {
        text_ += label;
        ends_.push_back(text_.size());
    }

    std::size_t size() const noexcept { return ends_.size(); }
    bool empty() const noexcept { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const noexcept {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(start, ends_[i] - start);
    }

    friend bool operator==(const ItemLabels&, const ItemLabels&) = default;

private:
    std::string text_;
    std::vector<std::size_t> ends_;  // one past each label's last byte
};

}  // namespace orlith_xlsx::pivot
