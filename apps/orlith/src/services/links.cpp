#include "services/links.h"

#include <filesystem>

#include "orlith_core/json/writer.h"
#include "orlith_core/log.h"
#include "orlith_core/thread.h"
#include "orlith_engine/links.h"
#include "services/spawn.h"

namespace orlith::services {

namespace {

std::string warn(std::string text) {
    orlith_core::log::write(orlith_core::log::Level::Warn, "orlith::services", text);
    return text;
}

}  // namespace

std::optional<std::string> open_link(const std::string& opener, std::string_view link) {
    const auto target = orlith_engine::links::classify(link);
    const auto* external = std::get_if<orlith_engine::links::External>(&target);
    if (external == nullptr) {
        std::string text = "refused to open ";
        orlith_core::json::append_quoted(text, link);
        return warn(text + ": only http, https and mailto links are opened");
    }
    auto child = start_program(opener, {external->text});
    if (!child)
        return warn(std::filesystem::path(opener).filename().string() + " " + external->text + ": " + child.error());
    // Never waited for: a thread only keeps it from lingering as a zombie.
    const pid_t started = child.value();
    orlith_core::thread::spawn("link-opener", [started] { (void)wait_for_exit(started); }).detach();
    return std::nullopt;
}

}  // namespace orlith::services
