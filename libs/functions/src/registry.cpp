#include "orlith_functions/registry.h"

#include <bit>

#include "orlith_core/utf8.h"
#include "orlith_functions/database.h"
#include "orlith_functions/date.h"
#include "orlith_functions/dynamic.h"
#include "orlith_functions/engineering.h"
#include "orlith_functions/ets.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/info.h"
#include "orlith_functions/lift.h"
#include "orlith_functions/lookup_family.h"
#include "orlith_functions/math.h"
#include "orlith_functions/stat.h"
#include "orlith_functions/text.h"

namespace orlith_functions {
namespace {

using orlith_core::utf8::ascii_upper;
using orlith_core::value::CellError;
using orlith_core::value::Value;

constexpr std::size_t MAX_ARGS = 255;

// FNV-1a over the upper-cased bytes, so a name hashes as its normal form.
std::uint64_t hash_upper(std::string_view name) noexcept {
    std::uint64_t h = 0xcbf29ce484222325;
    for (char c : name) {
        h ^= static_cast<unsigned char>(ascii_upper(c));
        h *= 0x100000001b3;
    }
    return h;
}

bool equals_upper(std::string_view stored, std::string_view name) noexcept {
    if (stored.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (stored[i] != ascii_upper(name[i])) return false;
    return true;
}

// Case-blind on a-z, which is the same as upper-casing first.
bool starts_with_prefix(std::string_view name) noexcept {
    if (name.size() < 6) return false;
    const std::string_view head = name.substr(0, 6);
    return orlith_core::utf8::eq_ignore_ascii_case(head, "_XLFN.") ||
           orlith_core::utf8::eq_ignore_ascii_case(head, "_XLWS.");
}

}  // namespace

std::string_view category_name(Category category) noexcept {
    static constexpr std::string_view NAMES[] = {
        "Financial", "Logical",     "Text",     "DateTime",      "Lookup", "MathTrig", "Statistical",
        "Engineering", "Information", "Database", "Compatibility", "Web",    "Cube",     "AddIn",
    };
    return NAMES[static_cast<std::size_t>(category)];
}

Registry::Registry(std::initializer_list<std::span<const FnSpec>> families) {
    for (std::span<const FnSpec> family : families) specs_.insert(specs_.end(), family.begin(), family.end());
    // At most half full, so every probe ends at an empty slot.
    slots_.assign(std::bit_ceil(specs_.size() * 2 + 1), EMPTY_SLOT);
    for (std::size_t i = 0; i < specs_.size(); ++i) {
        std::uint32_t& slot = slots_[probe(specs_[i].name)];
        if (slot == EMPTY_SLOT) slot = static_cast<std::uint32_t>(i);
    }
}

std::size_t Registry::probe(std::string_view name) const noexcept {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash_upper(name) & mask;
    while (slots_[at] != EMPTY_SLOT && !equals_upper(specs_[slots_[at]].name, name)) at = (at + 1) & mask;
    return at;
}

const FnSpec* Registry::lookup(std::string_view name) const noexcept {
    name = orlith_core::utf8::trim(name);
    while (starts_with_prefix(name)) name.remove_prefix(6);
    const std::uint32_t slot = slots_[probe(name)];
    return slot == EMPTY_SLOT ? nullptr : &specs_[slot];
}

const Registry& registry() {
    // Families in list order: math, stat, ets, text, date, lookup, dynamic,
    // financial, info, engineering, database; each joins at its place.
    // One family a line, so families join without touching each other's lines.
    static const Registry all{
        math::specs(),
        stat::specs(),
        ets::specs(),
        text::specs(),
        date::specs(),
        lookup_family::specs(),
        dynamic::specs(),
        financial::specs(),
        info::specs(),
        engineering::specs(),
        database::specs(),
    };
    return all;
}

const FnSpec* lookup(std::string_view name) { return registry().lookup(name); }

Value call(const FnSpec& spec, std::span<const Arg> args, Ctx& ctx) {
    const std::size_t n = args.size();
    if (n > MAX_ARGS || n < spec.min || n > spec.max) return Value::error(CellError::Value);
    return lift::call_lifted(spec, args, ctx);
}

}  // namespace orlith_functions
