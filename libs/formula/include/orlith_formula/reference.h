#pragma once

#include <cstdint>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/shared_str.h"

namespace orlith_formula::ast {

// Which sheets a reference means: the formula's own, one by name, or a 3-D span.
// An 8-byte handle, null for the current sheet; the names are shared between copies.
class SheetSel {
public:
    enum Kind : std::uint8_t { Current, One, Span };

    SheetSel() noexcept = default;
    static SheetSel one(orlith_core::SharedStr name);
    static SheetSel span(orlith_core::SharedStr first, orlith_core::SharedStr last);

    SheetSel(const SheetSel& other) noexcept;
    SheetSel(SheetSel&& other) noexcept : names_(other.names_) { other.names_ = nullptr; }
    SheetSel& operator=(const SheetSel& other) noexcept;
    SheetSel& operator=(SheetSel&& other) noexcept;
    ~SheetSel();

    Kind kind() const noexcept;
    // The only sheet of One, the first of Span, empty for Current.
    std::string_view first() const noexcept;
    // The last sheet of Span, empty otherwise.
    std::string_view last() const noexcept;

    friend bool operator==(const SheetSel& a, const SheetSel& b) noexcept;

private:
    struct Names;
    explicit SheetSel(Names* names) noexcept : names_(names) {}
    Names* names_ = nullptr;
};

// One corner: zero-based indexes and the "$" marks.
struct RefAnchor {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    bool row_abs = false;
    bool col_abs = false;

    friend constexpr bool operator==(const RefAnchor&, const RefAnchor&) = default;
};

// Whole rows or whole columns as written (3:5, $B:D): zero-based indexes, not ordered.
struct LineSpan {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool first_abs = false;
    bool last_abs = false;

    friend constexpr bool operator==(const LineSpan&, const LineSpan&) = default;
};

// A cell, a two-corner range, whole rows or whole columns. Packed into 16 bytes so a
// reference fits inline in a syntax-tree node; read it through the accessors. Columns
// are kept in 16 bits: one past 65535 (never a sheet's) is kept as 65535.
// How far a formula stands from the cell its tree was read for: the tree's relative
// anchors move by it, absolute ones stay. Formulas filled down a column share a tree.
struct RefShift {
    std::int32_t rows = 0;
    std::int32_t cols = 0;

    constexpr bool none() const noexcept { return rows == 0 && cols == 0; }
    friend constexpr bool operator==(const RefShift&, const RefShift&) = default;
};

class RefKind {
public:
    enum Kind : std::uint8_t { Cell, Range, Rows, Cols };

    static RefKind cell(RefAnchor a) noexcept;
    // Corners kept in the order written.
    static RefKind range(RefAnchor first, RefAnchor second) noexcept;
    static RefKind rows(LineSpan rows) noexcept;
    static RefKind cols(LineSpan cols) noexcept;

    Kind kind() const noexcept { return kind_; }
    // The cell of Cell, the first corner of Range.
    RefAnchor first() const noexcept { return anchor(0); }
    // The second corner of Range; the cell again for Cell.
    RefAnchor second() const noexcept { return anchor(1); }
    // The rows of Rows or the columns of Cols.
    LineSpan lines() const noexcept;
    // The rectangle covered, corners ordered; whole rows or columns span the sheet.
    orlith_core::addr::RangeRef range() const noexcept;
    // The relative anchors moved by the shift; the caller keeps them on the sheet.
    RefKind moved(RefShift shift) const noexcept;
    // Whether every relative anchor moved by the shift stays on the sheet.
    bool can_move(RefShift shift) const noexcept;

    friend constexpr bool operator==(const RefKind&, const RefKind&) = default;

private:
    // Whether a shift moves corner i's row, or its column: relative, and not a span of the other lines.
    bool row_moves(int i) const noexcept { return kind_ != Cols && !((abs_ >> (2 * i)) & 1); }
    bool col_moves(int i) const noexcept { return kind_ != Rows && !((abs_ >> (2 * i + 1)) & 1); }
    // Inline: evaluation and filled-formula checks read anchors per reference.
    RefAnchor anchor(int i) const noexcept {
        return RefAnchor{row_[i], col_[i], ((abs_ >> (2 * i)) & 1) != 0, ((abs_ >> (2 * i + 1)) & 1) != 0};
    }

    std::uint32_t row_[2] = {0, 0};
    std::uint16_t col_[2] = {0, 0};
    std::uint8_t abs_ = 0;  // bit 2i: row i absolute; bit 2i+1: column i absolute
    Kind kind_ = Cell;
};

struct Reference {
    SheetSel sheet;
    RefKind kind;

    // The rectangle the kind covers, top-left first; the sheet is ignored.
    orlith_core::addr::RangeRef range() const noexcept;

    friend bool operator==(const Reference&, const Reference&) = default;
};

}  // namespace orlith_formula::ast
