#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orlith_core {

// "25,000,000"
std::string with_thousands(std::uint64_t n);

// The cells one opened workbook may hold: counted as a reader makes them, before each is
// allocated, against the bytes its opening may take. Plain and formula cells cost apart.
class CellBudget {
public:
    // Measured bytes of one cell from reading it to holding it in the engine. A formula
    // cell's fixed part is the cell and its dependency node; what it holds alone (its
    // formula's text and tree, a text value no other cell shares) comes on top.
    static constexpr std::uint64_t CELL_BYTES = 120;
    static constexpr std::uint64_t FORMULA_CELL_BYTES = 200;
    // Measured near 41 for a formula of its own; a little over, so that the process with
    // its other holdings stays within the budget.
    static constexpr std::uint64_t FORMULA_BYTES_PER_TEXT_BYTE = 44;

    // A formula's text and tree, and what its cell's dependencies hold, by its text's bytes.
    static constexpr std::uint64_t formula_cost(std::uint64_t text_bytes) noexcept {
        return text_bytes * FORMULA_BYTES_PER_TEXT_BYTE;  // a part's text is far below 2^58 bytes
    }
    // A formula that keeps no tree holds its text and its cell's dependencies: measured near
    // 7 a text byte for a formula of references alone.
    static constexpr std::uint64_t TEXT_FORMULA_BYTES_PER_TEXT_BYTE = 8;
    static constexpr std::uint64_t text_formula_cost(std::uint64_t text_bytes) noexcept {
        return text_bytes * TEXT_FORMULA_BYTES_PER_TEXT_BYTE;
    }

    static constexpr std::uint64_t MIB = std::uint64_t{1} << 20;
    // Names the budget in megabytes (MiB) and overrides the one a file's size gives.
    static constexpr const char* OVERRIDE_VARIABLE = "ORLITH_OPEN_BUDGET_MB";

    // Half of this computer's physical memory, read once.
    static std::uint64_t memory_share() noexcept;
    // The bytes opening a file of `file_bytes` may take: 64 MiB and 400 times the file,
    // at least 1 GiB, at most `memory_share`; `override_mb` megabytes when given.
    static std::uint64_t open_bytes(std::uint64_t file_bytes, std::uint64_t memory_share,
                                    std::optional<std::uint64_t> override_mb) noexcept;
    // The budget of opening a file of `file_bytes`, the override read from the environment.
    static CellBudget for_file(std::uint64_t file_bytes);

    CellBudget() noexcept : bytes_(memory_share()) {}
    // Tests pass a small byte count.
    explicit CellBudget(std::uint64_t bytes) noexcept : bytes_(bytes) {}

    // Counts one more cell, the bytes it holds alone and the charge of its formula's text
    // (`formula_cost` or `text_formula_cost`); false when it would take the cells past the
    // budget (then nothing is counted).
    [[nodiscard]] bool take(bool formula = false, std::uint64_t held_bytes = 0,
                            std::uint64_t formula_text_charge = 0) noexcept;
    // Counts `count` cells at once, as a paste does before making them.
    [[nodiscard]] bool take_many(std::uint64_t count) noexcept;

    std::uint64_t cells() const noexcept { return cells_; }
    // "This workbook is too large to open on this computer: it holds more than N cells, past
    // its opening budget of M MB. …" with how to raise the budget; when most of the charge
    // was for formula text, "This workbook holds formulas too long to open here in
    // reasonable time: …" instead.
    std::string refusal() const;

private:
    std::uint64_t bytes_;
    std::uint64_t used_ = 0;
    std::uint64_t formula_text_used_ = 0;  // the part of used_ charged for formula text
    std::uint64_t cells_ = 0;
    bool refused_for_formula_text_ = false;
};

}  // namespace orlith_core
