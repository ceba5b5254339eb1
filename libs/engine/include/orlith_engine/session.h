#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/disposer.h"
#include "orlith_core/result.h"
#include "orlith_engine/clipboard.h"
#include "orlith_engine/cmd/command_info.h"
#include "orlith_engine/doc_state.h"
#include "orlith_engine/error.h"
#include "orlith_engine/journal_entry.h"
#include "orlith_engine/mode.h"
#include "orlith_engine/painter.h"
#include "orlith_engine/prefs.h"
#include "orlith_engine/ui_request.h"

namespace orlith_engine {

// The engine's one top object: the open documents and what belongs to the
// session rather than to a document. Lives on the interface thread.
//
// `docs` changes under any command that opens or closes a document, so no
// reference or index into it is kept across such a call: a command finds its
// document again by `uid`.
struct Session {
    orlith_core::Disposer closed_docs;  // frees closed documents off the interface thread
    std::vector<DocState> docs;  // in opening order
    std::optional<Clipboard> clipboard;
    Prefs prefs;
    std::vector<JournalEntry> journal;
    std::vector<UiRequest> requests;  // oldest first
    std::optional<PainterState> painter;
    std::optional<nlohmann::json> last_find;  // the parameters of the last find
    // `DocState::uid`s of hidden windows in hiding order, an id possibly twice;
    // ids rather than positions, so a mark stays on its document whatever closes.
    std::vector<std::uint64_t> hidden_windows;
    std::string ink_tool;  // empty: no ink tool
    std::string ink_color;
    std::size_t active = 0;  // names a document only while below docs.size()
    std::optional<std::size_t> recording;  // the journal length when recording started
    // The steps of the running recording, captured as outermost commands finish;
    // a command another one runs is not a step.
    std::vector<JournalEntry> recorded;
    std::size_t running = 0;  // commands executing now whose identifiers do not begin with "automate."
    float ink_width = 0;
    bool ruler_hidden = false;
    bool show_comments = false;
    bool show_all_notes = false;
    Mode mode = Mode::Ready;
    // How long a command's recalculation runs before the rest is left to
    // continue_calculation, so the window can draw meanwhile; none runs it to its end.
    std::optional<std::chrono::milliseconds> calc_moment;
    // Counts continue_calculation's calls, which take the calculating documents in turn.
    std::size_t calc_turn = 0;
    // Asked between slices while a command brings a calculation to its end: whether the user stopped it.
    std::function<bool()> stop_asked;
    // Runs a calculation's `work` to its end, and is given `stop`, which any thread may
    // call to end it sooner. The window runs the work on another thread and keeps its
    // frame and its Escape meanwhile; unset, the work runs here.
    std::function<void(const std::function<void()>& work, const std::function<void()>& stop)> hold_runner;
    bool holding_calculation = false;  // hold_runner runs a calculation now: one inside it runs here
    // What the stop taken during the last held calculation stopped (titles, cells
    // left), for the stop request that asked for it and runs once it ends.
    std::pair<nlohmann::json, std::size_t> stopped_in_hold{nlohmann::json::array(), 0};
    // How long an agent's read waits for a calculation, well within the channel's 60 s.
    std::chrono::milliseconds answer_wait{30'000};

    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    Session(Session&&) = default;
    Session& operator=(Session&&) = default;

    // The active document, or null.
    DocState* active_doc() noexcept { return active < docs.size() ? &docs[active] : nullptr; }
    const DocState* active_doc() const noexcept { return active < docs.size() ? &docs[active] : nullptr; }
    // The active document, or NoWorkbook.
    orlith_core::Result<DocState*, EngineError> doc_mut();
    orlith_core::Result<const DocState*, EngineError> doc() const;

    // Opens a blank workbook "Book{n}" as the active document; gives its index.
    std::size_t new_workbook();
    // Closes the document at the index; past the end, nothing happens.
    void close_document(std::size_t index);

    // The first document whose recalculation goes on (DocState::calculating), or null.
    const DocState* calculating() const noexcept;
    // Goes on with every such document's recalculation, each for its share of
    // `slice` (a formula under evaluation runs to its end); whether a document
    // still calculates afterwards.
    bool continue_calculation(std::chrono::milliseconds slice);
    // Brings the document's calculation to its end (within `limit` when given) before
    // a command reads its values; false when a stop or the limit came first.
    bool finish_calculation(DocState& doc, std::optional<std::chrono::milliseconds> limit = std::nullopt);
    // Runs `work`, which calculates the documents, through hold_runner; a stop meanwhile
    // stops each and is told as stop_calculations tells it.
    void calculate(std::span<DocState* const> docs, const std::function<void()>& work);
    // Stops each of the documents that still calculates and tells the user what is left
    // (a notice); the titles of those stopped with cells left, and how many cells.
    std::pair<nlohmann::json, std::size_t> stop_calculations(std::span<DocState* const> docs);

    // Runs a command of the table by identifier, journals it and records its
    // undo entry (cmd::execute_with). Handlers that run other commands call this.
    orlith_core::Result<nlohmann::json, EngineError> execute(std::string_view id, nlohmann::json params);
    // The same, with a failure as its message text.
    orlith_core::Result<nlohmann::json> run(std::string_view id, nlohmann::json params);
    // Every row of the table described against this session, in table order.
    std::vector<cmd::CommandInfo> commands() const;
};

}  // namespace orlith_engine
