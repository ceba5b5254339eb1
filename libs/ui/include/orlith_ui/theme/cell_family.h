#pragma once

#include <string>
#include <string_view>

namespace orlith_ui::theme {

// The family that draws cell text in a workbook font. Usually one of the font
// set's names; a workbook font bound with its own files is kept as its key.
class CellFamily {
public:
    explicit CellFamily(std::string_view set_family) noexcept : set_family_(set_family) {}
    explicit CellFamily(std::string bound_key) : bound_key_(std::move(bound_key)) {}

    std::string_view name() const noexcept { return bound_key_.empty() ? set_family_ : bound_key_; }

private:
    std::string_view set_family_;  // static text
    std::string bound_key_;
};

// "mono", "serif" or the cell family for the flags; never fails, and
// allocates only for a bound workbook font.
CellFamily cell_family(std::string_view name, bool bold, bool italic);

}  // namespace orlith_ui::theme
