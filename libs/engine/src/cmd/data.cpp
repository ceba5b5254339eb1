#include "orlith_engine/cmd/data.h"

namespace orlith_engine::cmd::data {

std::vector<CommandSpec> specs() { return {}; }

// Every entry passes until the rules are tested.
std::optional<Refusal> check_validation(const orlith_model::workbook::Workbook&, std::size_t, std::uint32_t,
                                        std::uint32_t, std::string_view) {
    return std::nullopt;
}

}  // namespace orlith_engine::cmd::data
