#pragma once

#include "orlith_core/value.h"

namespace orlith_xlsx::pivot {

// A cell as the pivot cache sees it: an array by its first element, an empty array as
// empty.
inline const orlith_core::value::Value& first_scalar(const orlith_core::value::Value& value) noexcept {
    static const orlith_core::value::Value empty;
    const orlith_core::value::Value* v = &value;
    while (v->is_array()) {
        const auto& data = v->as_array().data;
        if (data.empty()) return empty;
        v = &data.front();
    }
    return *v;
}

}  // namespace orlith_xlsx::pivot
