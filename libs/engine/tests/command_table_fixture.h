#pragma once

// A small command table whose rows show what execution does around a handler.

#include <new>
#include <span>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/session.h"

namespace orlith_engine::testing {

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

std::span<const cmd::CommandSpec> test_table();

// Installs a copy of the active workbook with A1 of the first sheet set to `n`.
inline void install_a1(Session& session, double n) {
    DocState& doc = *session.active_doc();
    orlith_model::workbook::Workbook book = *doc.wb;
    book.sheet_mut(0)->set_value(0, 0, orlith_core::value::Value::number(n));
    doc.wb = WorkbookHandle(std::move(book));
}

inline double a1_of(const WorkbookHandle& wb) {
    const auto value = wb->sheets.front()->value(0, 0);
    return value.is_number() ? value.as_number() : -1;
}

inline CommandResult run_test(Session& session, std::string_view id, nlohmann::json params = nullptr) {
    return cmd::execute_with(test_table(), session, id, std::move(params));
}

inline std::span<const cmd::CommandSpec> test_table() {
    using nlohmann::json;
    using cmd::has_doc;
    static const cmd::CommandSpec rows[] = {
        {.id = "x", .label = "Echo", .enabled = has_doc,
         .run = +[](Session&, const json& params) -> CommandResult { return params; }, .journaled = true},
        {.id = "x.anytime", .label = "Anytime", .enabled = cmd::always,
         .run = +[](Session&, const json&) -> CommandResult { return json("done"); }, .journaled = true},
        {.id = "edit.undo", .label = "Undo", .menu = {"Edit"}, .shortcut = "Cmd+Z", .params = "{} → null",
         .enabled = cmd::can_undo, .run = +[](Session&, const json&) -> CommandResult { return json(); },
         .journaled = true},
        {.id = "set", .label = "Solver…", .enabled = has_doc,
         .run = +[](Session& s, const json& params) -> CommandResult {
             install_a1(s, params.value("n", 1.0));
             return json();
         },
         .journaled = true, .undoable = true},
        {.id = "quiet", .label = "Quiet", .enabled = has_doc,
         .run = +[](Session&, const json&) -> CommandResult { return json(); }, .journaled = true,
         .undoable = true},
        {.id = "fail.after", .label = "Fail After", .enabled = has_doc,
         .run = +[](Session& s, const json&) -> CommandResult {
             install_a1(s, 7);
             return EngineError(EngineError::Message{"refused late"});
         },
         .journaled = true, .undoable = true},
        {.id = "fail.before", .label = "Fail Before", .enabled = has_doc,
         .run = +[](Session&, const json&) -> CommandResult {
             return EngineError(EngineError::Message{"refused early"});
         },
         .journaled = true, .undoable = true},
        {.id = "throw.error", .label = "Boom", .enabled = has_doc,
         .run = +[](Session& s, const json&) -> CommandResult {
             install_a1(s, 9);
             s.active_doc()->sel = selection::Selection::at({5, 5});
             throw std::runtime_error("boom");
         },
         .journaled = true, .undoable = true},
        {.id = "throw.other", .label = "Other", .enabled = has_doc,
         .run = +[](Session& s, const json&) -> CommandResult {
             install_a1(s, 9);
             throw 42;
         },
         .journaled = true, .undoable = true},
        {.id = "throw.memory", .label = "Memory", .enabled = has_doc,
         .run = +[](Session& s, const json&) -> CommandResult {
             install_a1(s, 9);
             throw std::bad_alloc();
         },
         .journaled = true, .undoable = true},
        {.id = "set.then.new", .label = "Set Then New", .enabled = has_doc,
         .run = +[](Session& s, const json&) -> CommandResult {
             install_a1(s, 3);
             s.new_workbook();
             return json();
         },
         .journaled = true, .undoable = true},
        {.id = "set.then.close", .label = "Set Then Close", .enabled = has_doc,
         .run = +[](Session& s, const json&) -> CommandResult {
             install_a1(s, 3);
             s.close_document(s.active);
             return json();
         },
         .journaled = true, .undoable = true},
        {.id = "nested", .label = "Twice", .enabled = has_doc,
         .run = +[](Session& s, const json&) -> CommandResult {
             for (double n : {1.0, 2.0})
                 if (auto inner = run_test(s, "set", {{"n", n}}); !inner) return inner;
             return json();
         },
         .journaled = true, .undoable = true},
    };
    return rows;
}

}  // namespace orlith_engine::testing
