#include "orlith_engine/cmd/execute.h"

#include <exception>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/table.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd {
namespace {

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

constexpr std::string_view ELLIPSIS = "…";

// The active document as the command found it; the handles share, nothing is copied.
struct Snapshot {
    std::uint64_t uid = 0;
    WorkbookHandle wb;
    selection::Selection sel;
    std::vector<selection::Selection> sels;
    std::vector<orlith_calc::CellKey> unfinished;
    bool held = false;  // the cells left wait for the next edit or F9, as a stop left them
};

DocState* find_doc(Session& session, std::uint64_t uid) {
    for (DocState& doc : session.docs)
        if (doc.uid == uid) return &doc;
    return nullptr;
}

bool is_password_key(std::string_view key) { return key == "password" || key.ends_with("Password"); }

std::string history_label(std::string_view label) {
    while (label.ends_with(ELLIPSIS)) label.remove_suffix(ELLIPSIS.size());
    return std::string(label);
}

// The journal takes the run's parameters, which the handler no longer needs;
// a step shares the journal's value, so recording copies nothing.
void record_journal(Session& session, std::string_view id, nlohmann::json&& params, bool step) {
    auto& journal = session.journal;
    if (journal.size() >= JOURNAL_LIMIT)
        journal.erase(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(JOURNAL_TRIM));
    journal.emplace_back(std::string(id), std::make_shared<const nlohmann::json>(journal_params(std::move(params))));
    if (step && session.recording && session.recorded.size() < SCRIPT_STEP_LIMIT)
        session.recorded.push_back(journal.back());
}

// Counts the commands running inside one another, also when a handler throws,
// so that a recording keeps only the outermost.
class RunningScope {
public:
    RunningScope(Session& session, bool counted) : session_(session), counted_(counted) {
        if (counted_) ++session_.running;
    }
    ~RunningScope() {
        if (counted_) --session_.running;
    }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Session& session_;
    bool counted_;
};

// The undo entry goes to the document the command started on, when the command
// installed another workbook there, whether or not it then failed.
void record_history(Session& session, const CommandSpec& spec, Snapshot& snapshot) {
    DocState* doc = find_doc(session, snapshot.uid);
    if (!doc || doc->wb.ptr_eq(snapshot.wb)) return;
    if (doc->undo.size() >= UNDO_LIMIT)
        doc->undo.erase(doc->undo.begin(), doc->undo.end() - static_cast<std::ptrdiff_t>(UNDO_LIMIT - 1));
    doc->undo.push_back(HistoryEntry{history_label(spec.label), std::move(snapshot.sel), std::move(snapshot.wb),
                                     std::move(snapshot.sels), std::move(snapshot.unfinished)});
    doc->redo.clear();
    ++doc->generation;
}

void restore(Session& session, Snapshot& snapshot) {
    DocState* doc = find_doc(session, snapshot.uid);
    if (!doc) return;
    doc->wb = std::move(snapshot.wb);
    doc->sel = std::move(snapshot.sel);
    doc->sels = std::move(snapshot.sels);
    doc->calc.rebuild(*doc->wb);
    // What the command's own runs left belongs to the workbook it made.
    doc->calc.unfinished = std::move(snapshot.unfinished);
    // The command's own runs went on from a stop; the workbook put back is still stopped.
    if (snapshot.held) doc->calc.stop();
}

bool reads_values(const CommandSpec& spec, const nlohmann::json& params) {
    switch (spec.reads) {
        case Reads::Nothing: return false;
        case Reads::ValuesLookedIn: return str_param(params, "lookIn") == "values";
        case Reads::Values:
        case Reads::Answer: return true;
    }
    return false;
}

// Brings the values the command reads up to date; the refusal when a stop came first.
std::optional<EngineError> finish_for(Session& session, const CommandSpec& spec, const nlohmann::json& params) {
    DocState* doc = session.active_doc();
    if (!doc || !doc->calculating() || !reads_values(spec, params)) return std::nullopt;
    if (spec.reads == Reads::Answer) {
        session.finish_calculation(*doc, session.answer_wait);
        return std::nullopt;
    }
    if (session.finish_calculation(*doc)) return std::nullopt;
    return EngineError(EngineError::Message{history_label(spec.label) +
                                            " was cancelled and changed nothing: the calculation was stopped before "
                                            "the values were current."});
}

// A reply read while cells are left says how many, and whether they are still
// calculating (else a stop or manual calculation left them).
void mark_unfinished(const Session& session, std::uint64_t uid, nlohmann::json& reply) {
    for (const DocState& doc : session.docs) {
        if (doc.uid != uid || doc.calc.unfinished.empty() || !reply.is_object()) continue;
        if (doc.calculating()) reply["calculating"] = true;
        reply["cellsLeft"] = doc.calc.unfinished.size();
    }
}

}  // namespace

CommandResult execute_with(std::span<const CommandSpec> table, Session& session, std::string_view id,
                           nlohmann::json params) {
    const CommandSpec* spec = find_command(table, id);
    if (!spec) return EngineError(EngineError::UnknownCommand{std::string(id)});
    if (std::optional<std::string> reason = spec->enabled(session))
        return EngineError(EngineError::Unavailable{std::string(id), std::move(*reason)});

    if (params.is_null()) params = nlohmann::json::object();
    if (std::optional<EngineError> refused = finish_for(session, *spec, params)) return std::move(*refused);

    std::optional<Snapshot> snapshot;
    if (const DocState* doc = session.active_doc())
        snapshot = Snapshot{doc->uid, doc->wb, doc->sel, doc->sels, doc->calc.unfinished, doc->calc.held()};

    const bool script_command = id.starts_with(SCRIPT_PREFIX);
    const bool outermost = session.running == 0;
    std::optional<CommandResult> result;
    std::string abort_text;
    try {
        const RunningScope scope(session, !script_command);
        result.emplace(spec->run(session, params));
    } catch (const std::bad_alloc&) {
        abort_text = "out of memory";
    } catch (const std::exception& e) {
        abort_text = e.what();
    } catch (...) {
        abort_text = "panic";
    }
    if (!result) {
        if (snapshot) restore(session, *snapshot);
        return EngineError(EngineError::Internal{std::string(id), std::move(abort_text)});
    }

    if (spec->reads == Reads::Answer && snapshot && result->ok())
        mark_unfinished(session, snapshot->uid, result->value());
    if (spec->journaled && result->ok())
        record_journal(session, id, std::move(params), outermost && !script_command);
    if (snapshot && spec->undoable) record_history(session, *spec, *snapshot);
    return std::move(*result);
}

void record_as_run(Session& session, std::string_view id, nlohmann::json params, const WorkbookHandle& before) {
    record_journal(session, id, std::move(params), false);
    const CommandSpec* spec = find_command(command_specs(), id);
    if (const DocState* doc = session.active_doc(); spec != nullptr && doc != nullptr) {
        Snapshot snapshot{doc->uid, before, doc->sel, doc->sels, {}, false};
        record_history(session, *spec, snapshot);
    }
}

nlohmann::json journal_params(nlohmann::json params) {
    if (params.is_object())
        std::erase_if(params.get_ref<nlohmann::json::object_t&>(),
                      [](const auto& member) { return is_password_key(member.first); });
    return params;
}

}  // namespace orlith_engine::cmd

namespace orlith_engine {

orlith_core::Result<nlohmann::json, EngineError> Session::execute(std::string_view id, nlohmann::json params) {
    return cmd::execute_with(cmd::command_specs(), *this, id, std::move(params));
}

orlith_core::Result<nlohmann::json> Session::run(std::string_view id, nlohmann::json params) {
    auto result = execute(id, std::move(params));
    if (!result) return orlith_core::fail(result.error().message());
    return std::move(result).value();
}

std::vector<cmd::CommandInfo> Session::commands() const {
    std::vector<cmd::CommandInfo> infos;
    const auto table = cmd::command_specs();
    infos.reserve(table.size());
    for (const cmd::CommandSpec& spec : table) infos.push_back(spec.info(*this));
    return infos;
}

}  // namespace orlith_engine
