#include "orlith_engine/cmd/extra.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace orlith_engine::cmd::extra {
namespace {

using orlith_model::workbook::DefinedName;

constexpr std::string_view WATCH_KEY = "_vq_watch";

const DefinedName* watch_name(const orlith_model::workbook::Workbook& book) {
    const auto found = std::find_if(book.names.begin(), book.names.end(),
                                    [](const DefinedName& name) { return name.name == WATCH_KEY; });
    return found == book.names.end() ? nullptr : &*found;
}

}  // namespace

std::vector<CommandSpec> specs() { return {}; }

void keep_watch_list(const WorkbookHandle& earlier, WorkbookHandle& restored) {
    const DefinedName* kept = watch_name(*earlier);
    const DefinedName* found = watch_name(*restored);
    if (!kept && !found) return;
    if (kept && found && *kept == *found) return;
    std::optional<DefinedName> entry;
    if (kept) entry = *kept;
    auto& names = restored.make_mut().names;
    std::erase_if(names, [](const DefinedName& name) { return name.name == WATCH_KEY; });
    if (entry) names.push_back(std::move(*entry));
}

}  // namespace orlith_engine::cmd::extra
