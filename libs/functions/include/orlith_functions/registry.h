#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

namespace orlith_functions {

// Descriptors in family order with a name index; the first descriptor of a name wins.
class Registry {
public:
    explicit Registry(std::initializer_list<std::span<const FnSpec>> families);

    std::span<const FnSpec> specs() const noexcept { return specs_; }

    // The descriptor of a name as written in a formula: trimmed, a-z upper-cased,
    // and any run of "_XLFN." and "_XLWS." prefixes removed. Null when unknown.
    const FnSpec* lookup(std::string_view name) const noexcept;

private:
    static constexpr std::uint32_t EMPTY_SLOT = UINT32_MAX;

    // The slot holding `name` upper-cased, else the empty slot where it would go.
    std::size_t probe(std::string_view name) const noexcept;

    std::vector<FnSpec> specs_;
    std::vector<std::uint32_t> slots_;  // open addressing: positions in specs_, a power-of-two count
};

// The process-wide registry of every family, built once on first use.
const Registry& registry();

// registry().lookup(name).
const FnSpec* lookup(std::string_view name);

// Runs a function: more than 255 arguments, or a count outside [min, max], is #VALUE!.
orlith_core::value::Value call(const FnSpec& spec, std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions
