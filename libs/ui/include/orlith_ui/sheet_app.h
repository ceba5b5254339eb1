#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/channel.h"
#include "orlith_core/result.h"
#include "orlith_engine/session.h"
#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/control/control_request.h"
#include "orlith_ui/control/screenshots.h"
#include "orlith_ui/controller/outside_files.h"
#include "orlith_ui/controller/system_chooser.h"
#include "orlith_ui/desktop_theme.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/editor/edit_state.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/grid_state.h"
#include "orlith_ui/grid/page_list_cache.h"
#include "orlith_ui/grid/zoom_glide.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/frame_input.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/keytips/keytips.h"
#include "orlith_ui/paper_view/hf_edit.h"
#include "orlith_ui/paper_view/page_cache.h"
#include "orlith_ui/paper_view/ruler_drag.h"
#include "orlith_ui/printing/state.h"
#include "orlith_ui/selection_glide.h"
#include "orlith_ui/services.h"
#include "orlith_ui/sheet_view.h"
#include "orlith_ui/text_box/text_box_edit.h"
#include "orlith_ui/ui_state.h"
#include "orlith_ui/widgets/messages.h"

namespace orlith_ui {

// A failure's text for the user.
template <typename T>
using Outcome = orlith_core::Result<T>;

// The interface controller: it owns the engine session and every piece of
// interface state that outlives a frame. Interface thread only; every view
// gets it by reference. Later work adds behaviour, never fields.
struct SheetApp {
    // Engine and documents.
    orlith_engine::Session session;
    // Keyed (document uid, sheet index); ordered, so views are written back in a fixed order.
    std::map<std::pair<std::uint64_t, std::uint32_t>, SheetView> views;
    Services services;

    // Interface state. The ui.json record (`ui` would clash with the frame's `ui`).
    UiState state;
    grid::GridState grid;
    keytips::KeyTips keytips;
    std::optional<dialogs::Dialog> dialog;
    std::optional<backstage::Backstage> backstage;
    std::optional<Message> message;
    std::optional<Toast> toast;
    std::optional<Notice> notice;
    std::optional<PendingChooser> system_chooser;  // the system file chooser showing
    OutsideFiles outside_files;
    std::optional<std::uint64_t> closing_window_asked;  // while the window closes: the document last asked about
    std::optional<std::uint32_t> selected_object;
    std::optional<std::string> name_box_edit;
    // The sheet tab showing the rename box, by workbook position, and the box's text.
    std::optional<std::uint32_t> tab_rename;
    std::string tab_rename_text;
    // The sheet tab strip's controls as last drawn, for inspection, and its rectangle.
    std::vector<dialogs::Item> tab_items;
    gui::Rect tab_strip_rect;
    // The status bar's controls and statistics as last drawn, and its rectangle.
    std::vector<dialogs::Item> status_items;
    gui::Rect status_bar_rect;
    // The task pane as last drawn: its name ("" when none is open), controls and rectangle.
    std::string pane_name;
    std::vector<dialogs::Item> pane_items;
    gui::Rect pane_rect;
    // The PivotTable Fields pane's controls as last drawn and its rectangle (empty when hidden).
    std::vector<dialogs::Item> pivot_items;
    gui::Rect pivot_rect;

    // Editing.
    std::optional<editor::EditState> editor;
    std::optional<text_box::TextBoxEdit> text_box_edit;
    std::optional<std::string> copied_text;  // the system clipboard's text right after our copy or cut
    std::optional<std::string> cut_text;
    std::uint64_t clipboard_taken_at_copy = 0;  // `Services::clipboard_taken` when we last copied or cut

    // Appearance and fonts.
    desktop_theme::DesktopTheme appearance{std::nullopt};
    std::optional<bool> system_dark;  // the watcher's last report
    bool dark_effective = false;
    bool fonts_ready = false;
    bool fonts_built = false;
    bool fonts_changed = false;  // workbook fonts went to the toolkit this frame
    std::optional<bool> fonts_not_japanese;
    std::vector<std::string> bound_fonts;
    // The document whose fonts were checked: uid, generation and workbook identity,
    // since the generation moves only with undo entries.
    std::tuple<std::uint64_t, std::uint64_t, const void*> fonts_key{0, 0, nullptr};

    // Control channel, printing and timing.
    std::optional<orlith_core::Receiver<control::ControlRequest>> control;
    std::deque<std::vector<gui::Event>> pending_input;
    // Control requests that came while a calculation held the frame, in order.
    std::deque<control::HeldRequest> held_requests;
    bool polling_control = false;
    control::Screenshots shots;  // shot_seq, pending_shots and shot_replies
    printing::State printing;
    std::optional<printing::Status> print_seen;
    double draw_time_ms = 0;
    double grid_time_ms = 0;
    double fps = 0;  // smoothed
    double last_drawn_ms = 0;

    // Grid frame and gestures.
    std::optional<gui::Rect> grid_rect;
    std::optional<gui::Rect> cells_rect;
    std::optional<grid::Geo> last_geo;
    std::optional<grid::ZoomGlide> zoom_glide;
    selection_glide::SelectionGlide selection_glide;
    std::optional<grid::PageListCache> page_list_cache;
    std::optional<paper_view::PageCache> page_cache;  // the page layout view's geometry
    std::optional<paper_view::RulerDrag> ruler_drag;  // a margin dragged on the page layout view's rulers
    float copy_phase = 0;  // the copy marquee, 0 to 8
    std::optional<nlohmann::json> trace_arrows;
    std::optional<std::string> open_pane;
    // Set by the Insert tab's Header & Footer; the page layout view takes it and starts editing a header.
    bool hf_begin_request = false;
    std::optional<paper_view::HfEdit> hf_edit;  // the header or footer edited in the page layout view
    // Told (route, id, parameters) first in `run_command` and `open_dialog`, so
    // tests can watch what a view runs and opens; unset in the application.
    std::function<void(std::string_view, std::string_view, const nlohmann::json&)> on_route;

    // Opens no workbook, starts no thread and reads no file: start-up does that after.
    static SheetApp make(orlith_engine::Session session, Services services);

    SheetApp() = default;
    SheetApp(const SheetApp&) = delete;
    SheetApp& operator=(const SheetApp&) = delete;
    SheetApp(SheetApp&&) = default;
    SheetApp& operator=(SheetApp&&) = default;

    // Scroll positions of the active sheet.
    SheetView view() const;
    SheetView* view_mut();  // created from the saved view; null without an active document
    SheetView saved_view() const;  // as stored in the sheet itself
    // Writes the remembered views of the active document into its sheets, as a save needs.
    void store_view_state();
    // The font names the active workbook uses, duplicates kept.
    std::vector<std::string> used_fonts() const;

    // The frame: input, logic before drawing, drawing.
    void raw_input_hook(gui::Context& ctx, gui::FrameInput& input);
    void logic(gui::Context& ctx);
    void ui(gui::Context& ctx);
    // A recalculation that outlasts its command goes on a slice a frame, so the
    // window keeps drawing and answering meanwhile; Escape stops it.
    void calculation_step(gui::Context& ctx);
    void stop_calculation_on_escape(gui::FrameInput& input);
    // Runs a calculation's work on another thread while the window keeps its last
    // frame; Escape, when no open element takes it, and the channel's stop call `stop`.
    void hold_while(gui::Context& ctx, const std::function<void()>& work, const std::function<void()>& stop);
    // The window and its dialogs, under the accessibility tree's window node.
    void draw_window(gui::Context& ctx);
    void run_keytip_actions(gui::Context& ctx, std::span<const keytips::Action> actions);

    // Command routes: the result; the result and the clipboard after copy or cut;
    // failures shown.
    Outcome<nlohmann::json> run_command(std::string_view id, nlohmann::json params);
    Outcome<nlohmann::json> run(std::string_view id, nlohmann::json params);
    void run_or_alert(std::string_view id, nlohmann::json params);
    void alert(std::string_view text);
    // Serves the engine's queued requests.
    void after_engine();
    void open_dialog(std::string_view id, const nlohmann::json& argument);
    void open_backstage(backstage::Page page);

    // Before the user closes the window: brings the first document with unsaved
    // changes forward and closes it through "file.close", which asks whether to save
    // it. False when every document is saved; the window may then close.
    bool ask_about_unsaved_work();
    // Once a frame while the window's close is under way: once the last question is
    // answered, asks about the next unsaved document, and closes the window after the
    // last one; a document still unsaved after its question (Cancel) stops the close.
    void go_on_closing_window(gui::Context& ctx);

    // Opening files: one the user chose in the window, failures shown at once; files
    // from outside (with the URIs refused as not local), taken once a frame in turn.
    void open_path(std::string_view path);
    void open_from_outside(const std::vector<std::string>& paths, const std::vector<std::string>& refused = {});
    void outside_files_step();
    std::optional<std::string> open_one(std::string_view path);
    void after_open(std::optional<std::string_view> path, const nlohmann::json& result);
    void show_open_warnings(const nlohmann::json& result);

    // Cell editing. A typed start text opens in Enter mode, none in Edit mode with
    // the cell's content; an open edit is dropped, not committed.
    void begin_edit(std::optional<std::string> text, bool in_formula_bar);
    // True when the edit ended (also when none was open); false when it stays open
    // after a message. Moves by (dr, dc) after a commit.
    bool commit_edit(std::int32_t dr = 0, std::int32_t dc = 0, bool array = false, bool fill = false);
    void cancel_edit();
    void move_after_enter(std::int32_t dr, std::int32_t dc);
    // A defined name of the selected range, "3R x 2C" while a range is dragged, else the active cell.
    std::string name_box_text() const;

    // Text-box editing: begins on the active sheet's text box with this id (true when it began);
    // the commit writes a changed text back and fails, keeping the edit, when it cannot.
    bool begin_text_box_edit(std::uint32_t shape, std::optional<gui::Vec2> caret_point = std::nullopt);
    // Clipboard and printing, used by the routes above.
    Outcome<void> commit_text_box_edit();
    // Copies or cuts ("edit.copy", "edit.cut") into the engine and onto the system
    // clipboard, as HTML and text through the host, else as text through the toolkit.
    void copy_to_clipboard(gui::Context& ctx, std::string_view id);
    // The engine's own paste while the system clipboard still holds our copy, else
    // the system clipboard's text and HTML.
    void paste_from_clipboard();
    // Pastes text from outside, such as the system clipboard's, with its HTML.
    void paste_external(std::string_view text);
    // Once a frame: when another program has taken the system clipboard, our copy ends
    // (its marquee and the Enter that pastes it), as Escape ends it.
    void end_copy_taken_by_another_program();
    // Renders through "file.print" and hands the PDF to the spooler's worker.
    Outcome<nlohmann::json> submit_print(nlohmann::json params);
    // The PDF of a "file.print" result to the spooler's worker, else to the host.
    Outcome<nlohmann::json> hand_over(const nlohmann::json& printed);
    // Takes the printing workers' news; reports a job's end once.
    void poll_printing(gui::Context& ctx);
};

}  // namespace orlith_ui
