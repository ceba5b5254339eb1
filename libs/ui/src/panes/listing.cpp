/*
 * Answers list commands from a cache in the context's memory, with one slot per command. `listing`
 * runs the handler again when the key or the parameters differ, so two parameter sets for one
 * command push each other out. `change_listing` runs its command through the session and then
 * drops the slot, which makes the next `listing` ask again. The returned reference points into the
 * slot, so a caller must copy what it needs beyond a change.
 */
#include "listing.h"

#include <cstdint>
#include <optional>
#include <string>

#include "orlith_engine/cmd/table.h"

namespace orlith_ui::panes {

namespace {

using nlohmann::json;

struct Key {
    std::uint64_t doc = 0, generation = 0;
    const void* workbook = nullptr;
    std::optional<std::size_t> sheet;
    bool operator==(const Key&) const = default;
};

struct Cached {
    // Empty until a handler has run. An empty key equals no Key, so the first call cannot be a
    // hit.
    std::optional<Key> key;
    json params;
    json answer;
};

std::string memory_id(std::string_view command) { return "task_pane/listing/" + std::string(command); }

json run_handler(SheetApp& app, std::string_view command, const json& params) {
    const auto* row = orlith_engine::cmd::find_command(command);
    if (row == nullptr || row->run == nullptr) return nullptr;
    if (row->enabled != nullptr && row->enabled(app.session)) return nullptr;  // the row's refusal
    auto answer = row->run(app.session, params);
    return answer ? std::move(answer.value()) : json(nullptr);
}

}  // namespace

const json& listing(SheetApp& app, gui::Context& ctx, std::string_view command, const json& params) {
    Cached& cached = ctx.memory.temp<Cached>(memory_id(command));
    const orlith_engine::DocState* doc = app.session.active_doc();
    if (doc == nullptr) {
        cached = Cached{};
        return cached.answer;
    }
    const Key key{doc->uid, doc->generation, &*doc->wb, doc->wb->active_sheet_index()};
    // A null answer is a hit as well: a refused command is not tried again until the key or the
    // parameters change.
    if (cached.key == key && cached.params == params) return cached.answer;
    cached.params = params;
    cached.answer = run_handler(app, command, params);
    // Read again: a handler may have replaced the workbook.
    if (const auto* now = app.session.active_doc(); now != nullptr)
        cached.key = Key{now->uid, now->generation, &*now->wb, now->wb->active_sheet_index()};
    return cached.answer;
}

void change_listing(SheetApp& app, gui::Context& ctx, std::string_view command, const json& params) {
    (void)app.session.run(command, params);
    ctx.memory.remove(memory_id(command));
}

}  // namespace orlith_ui::panes
