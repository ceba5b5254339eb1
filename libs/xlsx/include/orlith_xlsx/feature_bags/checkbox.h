#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::feature_bags {

// One flag per entry of the mapping list: true when the entry leads to a Checkbox bag.
using CheckboxFlags = std::vector<bool>;

// The uri of the cell-format extension that holds the xfComplement.
inline constexpr std::string_view XF_COMPLEMENT_URI = "{C7286773-470A-42A8-94C5-96B5CB345126}";

// The mapping list is cut here, so a hostile part cannot make every cell format test an
// unbounded list.
inline constexpr std::size_t MAX_COMPLEMENTS = 100'000;

// Reads the children of the feature property bags part's root; malformed chains give false.
CheckboxFlags checkbox_complements(std::span<const xml::El> root_children);

// Whether the cell format's extension points at a true flag.
bool xf_is_checkbox(const xml::El& xf, const CheckboxFlags& flags);

}  // namespace orlith_xlsx::feature_bags
