#include "orlith_core/cell_budget.h"

#include <unistd.h>

#include <limits>

namespace orlith_core {
namespace {

std::uint64_t physical_memory() noexcept {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    // Unknown: assume a small computer rather than none.
    if (pages <= 0 || page <= 0) return std::uint64_t{4} << 30;
    const auto p = static_cast<std::uint64_t>(pages);
    const auto s = static_cast<std::uint64_t>(page);
    return p > std::numeric_limits<std::uint64_t>::max() / s ? std::numeric_limits<std::uint64_t>::max() : p * s;
}

}  // namespace

std::string with_thousands(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::uint64_t CellBudget::memory_share() noexcept {
    static const std::uint64_t share = physical_memory() / 2;
    return share;
}

bool CellBudget::take(bool formula) noexcept {
    const std::uint64_t cost = formula ? FORMULA_CELL_BYTES : CELL_BYTES;
    if (cost > bytes_ - used_) return false;  // used_ never passes bytes_
    used_ += cost;
    ++cells_;
    return true;
}

bool CellBudget::take_many(std::uint64_t count) noexcept {
    if (count > (bytes_ - used_) / CELL_BYTES) return false;
    used_ += count * CELL_BYTES;
    cells_ += count;
    return true;
}

std::string CellBudget::refusal() const {
    return "This workbook is too large to open on this computer: it holds more than " + with_thousands(cells_) +
           " cells.";
}

}  // namespace orlith_core
