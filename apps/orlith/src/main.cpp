#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "a11y/bridge.h"
#include "app/app.h"
#include "host/icon.h"
#include "host/window_host.h"
#include "logging/app_logger.h"
#include "logging/failure_hook.h"
#include "orlith_core/fd_write.h"
#include "orlith_core/huge_pages.h"
#include "orlith_ui/theme/apply.h"
#include "services/host_clipboard.h"
#include "orlith_ui/theme/font_set.h"
#include "startup/control.h"
#include "startup/identity.h"
#include "startup/options.h"
#include "startup/own_environment.h"
#include "startup/start.h"
#include "startup/updater.h"
#include "system_events/application_bus.h"
#include "system_events/quit_signals.h"

int main(int argc, char** argv) {
    orlith_core::process::restart_asking_for_huge_pages(argv);
    const auto environment = orlith::OwnEnvironment::take();
    const auto read_env = [&environment](const char* name) { return environment.get(name); };
    // A closed pipe is an error to handle where it is written, never a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    // Before the first thread, which inherits the mask: one thread waits for a quit signal.
    orlith::system_events::block_quit_signals();
    orlith::launch_updater();
    auto* logger = orlith::logging::install();
    orlith::logging::install_failure_hook();

    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    if (orlith::wants_version(args)) {
        (void)orlith_core::fd::write_all(STDOUT_FILENO, orlith::VERSION_LINE);
        return 0;
    }
    const char* env_port = std::getenv(orlith::CONTROL_PORT_VARIABLE);
    const auto line = orlith::parse_options(args, env_port);
    if (line.help) {
        (void)orlith_core::fd::write_all(STDOUT_FILENO, orlith::USAGE);
        return 0;
    }
    if (!line.unknown_option.empty()) {
        (void)orlith_core::fd::write_all(STDERR_FILENO, "orlith: unknown option \"" + line.unknown_option +
                                                            "\" (orlith --help lists the options)\n");
        return 2;
    }
    const auto& options = line.options;
    auto events = std::make_shared<orlith::system_events::Events>();
    orlith::system_events::start_quit_signal_thread(events);
    // A launch from the desktop hands its documents to the window already running.
    // A window for an agent or a sample is its own: it neither takes the
    // desktop's files nor gives its own away.
    if (!line.own_window) {
        auto bus = orlith::system_events::ApplicationBus::claim(orlith::APPLICATION_ID);
        if (bus.another_owns_name()) {
            if (const auto paths = orlith::absolute_paths(options.paths); paths && bus.hand_over(*paths)) return 0;
        }
        // Detached: it lives as long as the process, which ends with _exit.
        if (auto served = orlith::system_events::ApplicationBus::serve(std::move(bus), events); served.joinable())
            served.detach();
    }
    const char* display = std::getenv("DISPLAY");
    auto clipboard = display != nullptr && *display != '\0' ? std::make_shared<orlith::services::ClipboardCell>()
                                                             : nullptr;
    std::optional<orlith_ui::SheetApp> prepared =
        orlith::start(options, logger, read_env, clipboard);

    // Set once the channel runs; removed when the process ends through the window.
    std::optional<orlith::TokenFile> token_file;
    const orlith::host::WindowDescription window{
        .title = orlith::APP_TITLE,
        .width = 1440,
        .height = 900,
        .min_width = 640,
        .min_height = 420,
        .app_id = orlith::WINDOW_CLASS,
        .icon = orlith::host::decode_png(orlith::host::icon_png()),
        .clipboard = orlith::services::text_clipboard(clipboard),
    };
    const std::string failure = orlith::host::run_native(
        window, [&](orlith_ui::gui::Context& ctx) -> orlith_core::Result<std::unique_ptr<orlith_ui::gui::Application>> {
            if (!prepared) return orlith_core::fail("the app was already created");
            auto controller = std::move(*prepared);
            prepared.reset();
            orlith_ui::i18n::set_current(controller.state.language);
            ctx.set_fonts(orlith_ui::theme::font_definitions_with(controller.state.language, {}));
            orlith_ui::theme::apply(ctx, controller.state.dark);
            auto control = orlith::start_control(options.control_port, ctx.repaint_handle(), read_env);
            if (control.channel) {
                controller.control = std::move(control.channel->inbox);
                token_file = std::move(control.channel->token_file);
            }
            if (control.port_taken) controller.notice = std::move(control.port_taken);
            events->connect(ctx);
            orlith::a11y::start_bridge(ctx.a11y_exchange(),
                                       [repaint = ctx.repaint_handle()] { repaint.request_repaint(); });
            // Detached threads must never meet static destructors.
            return std::unique_ptr<orlith_ui::gui::Application>(
                std::make_unique<orlith::App>(std::move(controller), [clipboard, &token_file] {
                    if (token_file) token_file->remove();
                    if (clipboard) clipboard->hand_over();
                    _exit(0);
                }, orlith::AppSystem{.events = events}));
        });
    (void)orlith_core::fd::write_all(STDERR_FILENO, "Error: " + failure + "\n");
    return 1;
}
