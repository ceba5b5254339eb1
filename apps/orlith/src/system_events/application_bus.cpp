#include "system_events/application_bus.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "orlith_core/log.h"
#include "orlith_core/thread.h"
#include "system_events/file_uri.h"

namespace orlith::system_events {

namespace {

constexpr const char* APPLICATION_INTERFACE = "org.freedesktop.Application";
// A running instance answers from its own bus thread, whatever its window is doing.
constexpr std::uint64_t HAND_OVER_MICROSECONDS = 1'000'000;

void note_bus(const std::string& message) {
    orlith_core::log::emit(orlith_core::log::Level::Info, "orlith::system_events", [&] { return message; });
}

Events& events_of(void* userdata) { return *static_cast<Events*>(userdata); }

// The URIs of a string array, freed as they are read.
std::vector<std::string> take_strv(char** strings) {
    std::vector<std::string> taken;
    for (char** s = strings; s != nullptr && *s != nullptr; ++s) {
        taken.emplace_back(*s);
        std::free(*s);
    }
    std::free(strings);
    return taken;
}

bool is_file(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The file a URI names: decoded, or as written when only that names a file.
std::optional<std::string> path_of_uri(const std::string& uri) {
    auto decoded = local_path_of_uri(uri);
    if (decoded && is_file(*decoded)) return decoded;
    if (auto written = written_path_of_uri(uri); written && is_file(*written)) return written;
    return decoded;
}

int on_activate(sd_bus_message* call, void* userdata, sd_bus_error*) {
    events_of(userdata).push(Activate{});
    return sd_bus_reply_method_return(call, "");
}

int on_open(sd_bus_message* call, void* userdata, sd_bus_error*) {
    char** uris = nullptr;
    if (const int r = sd_bus_message_read_strv(call, &uris); r < 0) return r;
    OpenDocuments open;
    for (auto& uri : take_strv(uris)) {
        if (auto path = path_of_uri(uri)) {
            open.paths.push_back(std::move(*path));
        } else {
            open.refused.push_back(std::move(uri));
        }
    }
    if (!open.paths.empty() || !open.refused.empty()) events_of(userdata).push(std::move(open));
    return sd_bus_reply_method_return(call, "");
}

// The application declares no actions.
int on_activate_action(sd_bus_message* call, void*, sd_bus_error* error) {
    const char* name = nullptr;
    if (const int r = sd_bus_message_read(call, "s", &name); r < 0) return r;
    return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "The application has no action \"%s\".",
                             name != nullptr ? name : "");
}

const sd_bus_vtable APPLICATION_VTABLE[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Activate", "a{sv}", "", on_activate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Open", "asa{sv}", "", on_open, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ActivateAction", "sava{sv}", "", on_activate_action, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

std::string application_object_path(const std::string& id) {
    std::string path = "/" + id;
    for (char& c : path)
        if (c == '.') c = '/';
    return path;
}

ApplicationBus ApplicationBus::claim(std::string id) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return {nullptr, std::move(id), false};
    const int r = sd_bus_request_name(bus, id.c_str(), 0);
    if (r >= 0) return {bus, std::move(id), true};
    if (r == -EEXIST) return {bus, std::move(id), false};
    note_bus("the session bus refused the name " + id);
    sd_bus_flush_close_unref(bus);
    return {nullptr, std::move(id), false};
}

ApplicationBus::ApplicationBus(ApplicationBus&& other) noexcept
    : bus_(std::exchange(other.bus_, nullptr)), id_(std::move(other.id_)), owner_(std::exchange(other.owner_, false)) {}

ApplicationBus::~ApplicationBus() {
    if (bus_ != nullptr) sd_bus_flush_close_unref(bus_);
}

bool ApplicationBus::hand_over(const std::vector<std::string>& absolute_paths) {
    if (!another_owns_name()) return false;
    std::vector<std::string> uris;
    for (const auto& path : absolute_paths) uris.push_back(file_uri_of_path(path));
    std::vector<char*> strv;
    for (auto& uri : uris) strv.push_back(uri.data());
    strv.push_back(nullptr);

    const std::string path = application_object_path(id_);
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(bus_, &call, id_.c_str(), path.c_str(), APPLICATION_INTERFACE,
                                           uris.empty() ? "Activate" : "Open");
    if (r >= 0) r = sd_bus_message_set_auto_start(call, 0);
    if (r >= 0 && !uris.empty()) r = sd_bus_message_append_strv(call, strv.data());
    if (r >= 0) r = sd_bus_message_append(call, "a{sv}", 0);
    if (r >= 0) r = sd_bus_call(bus_, call, HAND_OVER_MICROSECONDS, &error, &reply);
    if (r < 0)
        note_bus("the running instance did not take the launch: " +
                 std::string(error.message != nullptr ? error.message : "no answer"));
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return r >= 0;
}

std::thread ApplicationBus::serve(ApplicationBus bus, std::shared_ptr<Events> events) {
    if (!bus.owner_) return {};
    sd_bus* connection = std::exchange(bus.bus_, nullptr);
    const std::string path = application_object_path(bus.id_);
    if (sd_bus_add_object_vtable(connection, nullptr, path.c_str(), APPLICATION_INTERFACE, APPLICATION_VTABLE,
                                 events.get()) < 0) {
        note_bus("the session bus refused the application's object");
        sd_bus_flush_close_unref(connection);
        return {};
    }
    return orlith_core::thread::spawn("app bus", [connection, events = std::move(events)] {
        for (;;) {
            const int r = sd_bus_process(connection, nullptr);
            if (r < 0) break;
            if (r > 0) continue;
            if (sd_bus_wait(connection, UINT64_MAX) < 0) break;
        }
        note_bus("the session bus closed");
        sd_bus_flush_close_unref(connection);
    });
}

}  // namespace orlith::system_events
