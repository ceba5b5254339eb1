#include "app/app.h"

#include <algorithm>
#include <chrono>

#include "config/save_prefs.h"
#include "orlith_ui/control/control_request.h"
#include "print/jobs.h"

namespace orlith {

namespace gui = orlith_ui::gui;

std::vector<std::string> take_dropped_paths(gui::FrameInput& input) {
    std::vector<std::string> paths;
    std::erase_if(input.events, [&](gui::Event& e) {
        auto* file = std::get_if<gui::event::DroppedFile>(&e);
        if (file == nullptr) return false;
        if (!file->path.empty()) paths.push_back(std::move(file->path));
        return true;
    });
    return paths;
}

App::App(orlith_ui::SheetApp controller, Exit exit, AppSystem system)
    : controller_(std::move(controller)), exit_(std::move(exit)), system_(std::move(system)) {}

void App::raw_input_hook(gui::Context& ctx, gui::FrameInput& input) {
    controller_.raw_input_hook(ctx, input);
    orlith_ui::hold_input_while_choosing(controller_, input);
    controller_.open_from_outside(take_dropped_paths(input));
}

void App::logic(gui::Context& ctx) {
    if (!menu_ && !system_.menu_unwanted()) menu_ = native_menu::NativeMenu::install(system_.menu_service(), ctx);
    if (menu_) menu_->poll(controller_, ctx);
    if (system_.events) system_events::poll(*system_.events, controller_, ctx);
    controller_.logic(ctx);
    controller_.poll_printing(ctx);
    // A refused close is not remembered: the user closes again once the job is done,
    // or once the documents with unsaved changes have been saved or let go.
    if (!ctx.input.close_requested) return;
    if (controller_.printing.job_pending() || (ctx.input.closed_by_user && controller_.ask_about_unsaved_work()))
        ctx.send_viewport_cmd(gui::viewport::CancelClose{});
}

void App::ui(gui::Context& ctx) { controller_.ui(ctx); }

void App::on_exit() {
    // The process must not end while a document is still going to the spooler.
    (void)print::finish_pending_jobs();
    controller_.system_chooser.reset();  // its child must not outlive the window
    save_prefs(controller_.state, controller_.session.prefs);
    // The answer to a control request that closed the window must reach its client first.
    (void)orlith_ui::control::wait_replies_written(std::chrono::seconds(2));
    exit_();
}

std::array<float, 4> App::clear_color() const {
    return {8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 180.0f / 255.0f};
}

}  // namespace orlith
