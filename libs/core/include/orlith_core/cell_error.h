#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_core::value {

// One of the eleven error kinds a cell can hold. Written as CellError::Div0 etc.;
// `switch (e.kind)` walks the kinds.
struct CellError {
    enum Kind : std::uint8_t { Null, Div0, Value, Ref, Name, Num, NA, GettingData, Spill, Calc, Circ };
    static constexpr int COUNT = 11;

    Kind kind = Null;

    constexpr CellError() = default;
    constexpr CellError(Kind k) : kind(k) {}

    // The literal in any ASCII letter case ("#div/0!"); nothing is trimmed.
    static std::optional<CellError> parse(std::string_view text) noexcept;
    // "#DIV/0!"
    std::string_view literal() const noexcept;
    // 1..9, 14, 15: the rank used by the total order and criteria.
    int code() const noexcept;
    // The variant name, "Div0": the debug text and the document's payload.
    std::string_view name() const noexcept;
    static std::optional<CellError> from_name(std::string_view name) noexcept;

    friend constexpr bool operator==(CellError a, CellError b) = default;
};

}  // namespace orlith_core::value
