/*
 * Records, saves, lists, runs and deletes scripts, which the workbook keeps as one JSON object
 * mapping each name to an array of steps. Saving and deleting go through change_scripts, so the
 * read, the change and the write share one edit transaction. Recording collects steps in the
 * session and saves them with the command for a new script. Running first asks may_run, which
 * looks at the document's trust record, and then hands the steps one by one to session.execute. A
 * flag per thread tells other code that steps are running.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_engine/ui_request.h"
#include "cmd/automate/script_trust.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::automate {
namespace {

using nlohmann::json;

constexpr std::string_view SCRIPTS_KEY = "_vq_scripts";
constexpr std::string_view NEW_SCRIPT = "automate.newScript";
constexpr std::string_view RUN_STORED_QUESTION =
    "This workbook's scripts can open links and read and write files. Run them?";

// The scripts object; a stored value of another kind holds no scripts.
json scripts_of(const orlith_model::workbook::Workbook& book) {
    json scripts = stash_get(book.names, SCRIPTS_KEY);
    return scripts.is_object() ? scripts : json::object();
}

// Reads, changes and writes back the scripts object in one edit transaction.
template <typename Change>
orlith_core::Result<void, EngineError> change_scripts(Session& session, Change&& change) {
    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        json scripts = scripts_of(ctx.wb);
        // The callback works on a copy of the stored object, so nothing reaches the workbook until
        // stash_set writes it back.
        change(scripts);
        stash_set(ctx.wb, SCRIPTS_KEY, scripts);
        return {};
    });
}

thread_local bool steps_running = false;

// Marks this thread as running a script's steps until the outermost run ends.
struct ScriptRunningMark {
    // exchange returns the earlier flag, so outer is true only for the mark that found it off. The
    // mark of a nested run leaves the flag on when it ends.
    bool outer = !std::exchange(steps_running, true);
    ~ScriptRunningMark() {
        if (outer) steps_running = false;
    }
};

// A script runs without asking in a document not read from a file, once the
// document's scripts are allowed, or when it was saved in this session and is
// unchanged since.
bool may_run(const DocState& doc, const std::string& name, const json& steps) {
    const StoredScriptTrust* trust = doc.script_trust.get();
    if (!trust || trust->allowed) return true;
    const auto own = trust->own.find(name);
    // Compares the full JSON text with the one new_script kept. Stored steps that changed by some
    // other route no longer match and count as not from this session.
    return own != trust->own.end() && own->second == steps.dump();
}

json steps_of(const std::vector<JournalEntry>& recorded) {
    json steps = json::array();
    for (const auto& [command, params] : recorded) steps.push_back(json{{"command", command}, {"params", *params}});
    return steps;
}

}  // namespace

// The new record starts with nothing allowed and no scripts of its own, so calling this again
// withdraws an earlier permission.
void distrust_stored_scripts(DocState& doc) { doc.script_trust = std::make_shared<StoredScriptTrust>(); }

bool script_running() noexcept { return steps_running; }

CommandResult record(Session& session, const json& params) {
    if (!session.active_doc()) return EngineError(EngineError::NoWorkbook{});
    const bool stop = bool_param(params, "stop") == true;
    // Only a call with no recording under way and without stop starts one. During a recording any
    // further call ends it, even if stop is missing.
    if (!session.recording && !stop) {
        // The journal length marks the recording as active and later serves as the number in a
        // default name: with 12 entries in the journal, an unnamed script becomes "Script 12".
        session.recording = session.journal.size();
        session.recorded.clear();
        return json{{"recording", true}};
    }
    // The recording ends here, before the save. If the save fails, the session is no longer
    // recording and the collected steps are gone.
    const std::optional<std::size_t> start = std::exchange(session.recording, std::nullopt);
    if (!start) return json{{"recording", false}};
    json steps = steps_of(std::exchange(session.recorded, {}));
    const std::size_t count = steps.size();
    const auto given = str_param(params, "name");
    const std::string name = given ? std::string(*given) : "Script " + std::to_string(*start);
    // Saves through the command rather than by calling new_script directly, so that the save is
    // carried out as a command of its own.
    auto saved = session.execute(NEW_SCRIPT, json{{"name", name}, {"commands", std::move(steps)}});
    if (!saved) return saved.error();
    return json{{"recording", false}, {"saved", name}, {"steps", count}};
}

CommandResult new_script(Session& session, const json& params) {
    const auto name = str_param(params, "name");
    if (!name) return bad(NEW_SCRIPT, "missing `name`");
    const json* given = param_value(params, "commands");
    if (given && !given->is_array()) return bad(NEW_SCRIPT, "`commands` must be an array");
    if (!session.active_doc()) return EngineError(EngineError::NoWorkbook{});
    const std::string key(*name);
    // Leaving out `commands` saves a script with no steps. A script already stored under this name
    // is replaced.
    const json steps = given ? *given : json::array();
    auto done = change_scripts(session, [&](json& scripts) { scripts[key] = steps; });
    if (!done) return done.error();
    // Runs only after the transaction has succeeded, so a failed save gains no trust. A document
    // without a trust record needs no entry, because may_run lets its scripts run anyway.
    if (const auto& trust = session.active_doc()->script_trust) trust->own[key] = steps.dump();
    return json{{"name", key}};
}

CommandResult all_scripts(Session& session, const json&) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const orlith_model::workbook::Workbook& book = *(*doc)->wb;
    json list = json::array();
    const json scripts = scripts_of(book);
    // A stored script that is not an array is still listed, with 0 steps, though run_script
    // refuses it.
    for (const auto& [name, steps] : scripts.items())
        list.push_back(json{{"name", name}, {"steps", steps.is_array() ? steps.size() : 0}});
    // A VBA project is shown as one last entry marked as not executed, with its size.
    if (book.vba_project)
        list.push_back(json{{"executed", false}, {"kind", "vba"}, {"name", "(VBA)"},
                            {"size", book.vba_project->size()}, {"steps", 0}});
    return list;
}

CommandResult run_script(Session& session, const json& params) {
    constexpr std::string_view RUN = "automate.runScript";
    const auto name = str_param(params, "name");
    if (!name) return bad(RUN, "missing `name`");
    const auto doc = session.doc_mut();
    if (!doc) return doc.error();
    json scripts = scripts_of(*(*doc)->wb);
    const auto found = scripts.find(std::string(*name));
    if (found == scripts.end() || !found->is_array()) return bad(RUN, "no such script");
    // A copy: a step may change or delete the scripts while they run.
    const json steps = std::move(*found);
    // may_run returns false only when a trust record exists, so script_trust can be dereferenced
    // below. Without trusted set to true the call queues a dialog request and fails with the
    // question. With it, all stored scripts of this document are allowed from then on.
    if (!may_run(**doc, std::string(*name), steps)) {
        if (bool_param(params, "trusted") != true) {
            session.requests.emplace_back(UiRequest::OpenDialog{"runScripts", json{{"name", *name}}});
            return user_message(RUN_STORED_QUESTION);
        }
        (*doc)->script_trust->allowed = true;
    }
    // Stays alive until the function returns, so the flag is also cleared when a step fails and
    // the loop is left early.
    const ScriptRunningMark running;
    std::size_t ran = 0;
    // Steps past the limit are ignored without an error. The limit applies to positions in the
    // list, so steps skipped in the loop use it up too.
    const std::size_t looked_at = std::min(steps.size(), SCRIPT_STEP_LIMIT);
    for (std::size_t i = 0; i < looked_at; ++i) {
        const json& step = steps[i];
        const json* command = step.is_object() ? param_value(step, "command") : nullptr;
        const std::string id = command && command->is_string() ? command->get<std::string>() : std::string();
        // Commands with the script prefix are passed over without an error and are not counted in
        // `ran`.
        if (id.starts_with(SCRIPT_PREFIX)) continue;
        const json* step_params = step.is_object() ? param_value(step, "params") : nullptr;
        auto result = session.execute(id, step_params ? *step_params : json());
        // The first failing step ends the run with its error, and the steps after it are not
        // tried.
        if (!result) return result.error();
        ++ran;
    }
    return json{{"ran", ran}};
}

CommandResult delete_script(Session& session, const json& params) {
    const auto name = str_param(params, "name");
    if (!name) return bad("automate.deleteScript", "missing `name`");
    if (!session.active_doc()) return EngineError(EngineError::NoWorkbook{});
    const std::string key(*name);
    // Erasing a name that is not stored is no error, so deleting an unknown script also succeeds.
    auto done = change_scripts(session, [&](json& scripts) { scripts.erase(key); });
    if (!done) return done.error();
    return json();
}

}  // namespace orlith_engine::cmd::automate
