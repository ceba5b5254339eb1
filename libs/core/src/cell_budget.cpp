/*
 * Limits how much memory opening a workbook may use, by charging cells against a budget fixed in
 * advance. The budget comes from the file size and the computer's memory, unless an environment
 * variable sets it. Each charge is either accepted whole or refused with the counters unchanged,
 * and a refusal can then be put into words from those counters. Sums that could overflow saturate,
 * so a huge charge is refused instead of wrapping to a small one.
 */
#include "orlith_core/cell_budget.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace orlith_core {
namespace {

constexpr std::uint64_t TOP = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) noexcept {
    // The division tests for overflow before multiplying; b is checked first because it is the
    // divisor.
    return b != 0 && a > TOP / b ? TOP : a * b;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept { return b > TOP - a ? TOP : a + b; }

std::uint64_t physical_memory() noexcept {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    // Unknown: assume a small computer rather than none.
    if (pages <= 0 || page <= 0) return std::uint64_t{4} << 30;
    return saturating_mul(static_cast<std::uint64_t>(pages), static_cast<std::uint64_t>(page));
}

// A whole number of megabytes above zero; anything else leaves the budget to the file.
std::optional<std::uint64_t> override_mb() noexcept {
    const char* set = std::getenv(CellBudget::OVERRIDE_VARIABLE);
    if (set == nullptr) return std::nullopt;
    const std::string_view text(set);
    std::uint64_t mb = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mb);
    // The whole value must be digits: "2048" is accepted, while "2048 MB", "+5" and a number too
    // large for 64 bits are not.
    if (ec != std::errc() || end != text.data() + text.size() || mb == 0) return std::nullopt;
    return mb;
}

}  // namespace

std::string with_thousands(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one
        // before index 1 and index 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::uint64_t CellBudget::memory_share() noexcept {
    // Memory is measured on the first call and the result is kept for the life of the process.
    static const std::uint64_t share = physical_memory() / 2;
    return share;
}

// Counted in MIB, a file of 10 gives 64 + 4000 = 4064, and a file of 1 gives 464, raised to 1024.
// The memory share is applied last, so it wins even over that minimum. An override bypasses both.
std::uint64_t CellBudget::open_bytes(std::uint64_t file_bytes, std::uint64_t memory_share,
                                     std::optional<std::uint64_t> override_mb) noexcept {
    if (override_mb) return saturating_mul(*override_mb, MIB);
    const std::uint64_t grown = saturating_add(64 * MIB, saturating_mul(400, file_bytes));
    return std::min(memory_share, std::max(grown, 1024 * MIB));
}

CellBudget CellBudget::for_file(std::uint64_t file_bytes) {
    return CellBudget(open_bytes(file_bytes, memory_share(), override_mb()));
}

bool CellBudget::take(bool formula, std::uint64_t held_bytes, std::uint64_t formula_text_charge) noexcept {
    const std::uint64_t memory = saturating_add(formula ? FORMULA_CELL_BYTES : CELL_BYTES, held_bytes);
    const std::uint64_t cost = saturating_add(memory, formula_text_charge);
    if (cost > bytes_ - used_) {  // used_ never passes bytes_
        const std::uint64_t text = saturating_add(formula_text_used_, formula_text_charge);
        // Formula text is blamed when it makes up more than half of the total with this cell: 600
        // of 1100 is, 500 is not.
        refused_for_formula_text_ = text > saturating_add(used_, cost) / 2;
        return false;
    }
    used_ += cost;
    formula_text_used_ += formula_text_charge;
    ++cells_;
    return true;
}

bool CellBudget::take_many(std::uint64_t count) noexcept {
    // Dividing the room left, instead of multiplying count, keeps the test free of overflow.
    if (count > (bytes_ - used_) / CELL_BYTES) return false;
    used_ += count * CELL_BYTES;
    cells_ += count;
    return true;
}

std::string CellBudget::refusal() const {
    // Rounds up, so a budget one byte over 5 MIB is shown as 6.
    const std::uint64_t mb = bytes_ / MIB + (bytes_ % MIB != 0 ? 1 : 0);
    const std::string what =
        refused_for_formula_text_
            ? "This workbook holds formulas too long to open here in reasonable time; the formulas of its first " +
                  with_thousands(cells_) + " cells take"
            : "This workbook is too large to open on this computer: it holds more than " + with_thousands(cells_) +
                  " cells,";
    return what + " past its opening budget of " + with_thousands(mb) + " MB. To open it, set " + OVERRIDE_VARIABLE +
           " to a larger number of megabytes and start Plenara Zarara again.";
}

}  // namespace orlith_core
