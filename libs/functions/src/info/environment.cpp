/*
 * Answers a question about the environment from fixed values, matching the requested name without
 * regard to ASCII case. An unknown name gives #VALUE!.
 */
#include <string>
#include <string_view>
#include <utility>

#include "info/rows.h"
#include "orlith_core/utf8.h"

namespace orlith_functions::info {
namespace {

using orlith_core::value::CellError;

// Fixed answers: nothing here reads the machine.
constexpr std::pair<std::string_view, std::string_view> INFO_TEXTS[] = {
    {"directory", "/"},    {"origin", "$A:$A$1"}, {"osversion", "Plenara Zarara"}, {"recalc", "Automatic"},
    {"release", "16.0"},   {"system", "pcdos"},
};

}  // namespace

Value environment_info(std::span<const Arg> args, Ctx&) {
    const auto text = util::text(args, 0);
    if (!text) return util::finish(text.error());
    // The table is compared with the lowercased text, so its names must be lowercase: "Release"
    // finds "release".
    const std::string type = orlith_core::utf8::ascii_lowercase(text.value().view());
    // Handled apart from the table because its answer is a number and the table holds only text.
    if (type == "numfile") return util::finish(Value::number(1));
    for (const auto& [name, answer] : INFO_TEXTS)
        if (type == name) return util::finish(Value::from(answer));
    return util::finish(CellError::Value);
}

}  // namespace orlith_functions::info
