#include "orlith_core/value.h"

#include "orlith_core/num.h"

namespace orlith_core::value {

std::optional<Array> Array::make(std::size_t rows, std::size_t cols, std::vector<Value> data) {
    if (rows == 0 || cols == 0) return std::nullopt;
    auto count = num::checked_mul(rows, cols);
    if (!count || *count != data.size()) return std::nullopt;
    return Array{rows, cols, std::move(data)};
}

Array Array::row(std::vector<Value> data) {
    if (data.empty()) return Array{1, 1, {Value::error(CellError::Calc)}};
    std::size_t n = data.size();
    return Array{1, n, std::move(data)};
}

Array Array::column(std::vector<Value> data) {
    if (data.empty()) return Array{1, 1, {Value::error(CellError::Calc)}};
    std::size_t n = data.size();
    return Array{n, 1, std::move(data)};
}

const Value* Array::at(std::size_t r, std::size_t c) const noexcept {
    if (r >= rows || c >= cols) return nullptr;
    // r < rows and c < cols, yet rows * cols may still overflow in a malformed array.
    auto index = num::checked_mul(r, cols);
    if (!index) return nullptr;
    index = num::checked_add(*index, c);
    if (!index || *index >= data.size()) return nullptr;
    return &data[*index];
}

Array Array::transpose() const {
    Array out{cols, rows, {}};
    // A malformed source may claim more elements than it holds; reserve only what exists.
    out.data.reserve(data.size());
    for (std::size_t c = 0; c < cols; ++c) {
        for (std::size_t r = 0; r < rows; ++r) {
            const Value* v = at(r, c);
            out.data.push_back(v ? *v : Value());
        }
    }
    return out;
}

}  // namespace orlith_core::value
