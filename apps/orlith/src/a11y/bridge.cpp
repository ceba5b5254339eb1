#include "a11y/bridge.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <optional>
#include <string>

#include "a11y/atspi_names.h"
#include "a11y/session.h"
#include "orlith_core/log.h"
#include "orlith_core/thread.h"

namespace orlith::a11y {

namespace {

constexpr const char* APPLICATION_NAME = "Plenara Zarara";
constexpr std::uint64_t POLL_MICROSECONDS = 50'000;  // how soon a new frame's tree is announced

void note(const std::string& message) {
    orlith_core::log::emit(orlith_core::log::Level::Info, "orlith::a11y", [&] { return message; });
}

// The accessibility bus's address, when the session bus has one running; never starts one.
std::optional<std::string> accessibility_address() {
    sd_bus* session = nullptr;
    if (sd_bus_open_user(&session) < 0) return std::nullopt;
    std::optional<std::string> address;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_call(session, &call, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    if (r >= 0) r = sd_bus_message_set_auto_start(call, 0);
    if (r >= 0) r = sd_bus_call(session, call, 0, nullptr, &reply);
    const char* text = nullptr;
    if (r >= 0 && sd_bus_message_read(reply, "s", &text) >= 0 && text != nullptr && *text != '\0') address = text;
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(session);
    return address;
}

sd_bus* open_bus(const std::string& address) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return nullptr;
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        return nullptr;
    }
    return bus;
}

// The registry answers with its root, which becomes the application's parent.
int embedded(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    if (sd_bus_message_is_method_error(reply, nullptr)) {
        const char* why = sd_bus_message_get_error(reply)->message;
        note(std::string("the accessibility registry refused the application: ") + (why != nullptr ? why : "?"));
        return 0;
    }
    const char* name = nullptr;
    const char* path = nullptr;
    if (sd_bus_message_read(reply, "(so)", &name, &path) >= 0) session_of(userdata).desktop = {name, path};
    return 0;
}

void serve(Session& session) {
    if (!serve_objects(session) || !serve_interfaces(session)) {
        note("the accessibility bus refused the application's objects");
        return;
    }
    const Reference root = session.reference(*session.alone, 0);
    if (sd_bus_call_method_async(session.bus, nullptr, "org.a11y.atspi.Registry", ROOT_PATH.data(),
                                 "org.a11y.atspi.Socket", "Embed", embedded, &session, "(so)", root.name.c_str(),
                                 root.path.c_str()) < 0) {
        note("the accessibility registry cannot be reached");
        return;
    }
    session.exchange->set_active(true);
    for (;;) {
        const int r = sd_bus_process(session.bus, nullptr);
        if (r < 0) break;
        if (r > 0) continue;
        if (auto latest = session.exchange->latest(); latest && latest != session.announced) announce(session, latest);
        if (sd_bus_wait(session.bus, POLL_MICROSECONDS) < 0) break;
    }
    session.exchange->set_active(false);
    note("the accessibility bus closed");
}

void run(const std::shared_ptr<orlith_ui::a11y::Exchange>& exchange) {
    const auto address = accessibility_address();
    if (!address) return;
    sd_bus* bus = open_bus(*address);
    if (bus == nullptr) {
        note("the accessibility bus at " + *address + " does not answer");
        return;
    }
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0) {
        sd_bus_flush_close_unref(bus);
        return;
    }
    // The bus's handlers point at the session, so the bus closes first.
    Session session;
    session.bus = bus;
    session.exchange = exchange;
    session.unique_name = unique;
    session.desktop = {"org.a11y.atspi.Registry", std::string(ROOT_PATH)};
    session.alone = application_alone(APPLICATION_NAME);
    serve(session);
    sd_bus_flush_close_unref(bus);
}

}  // namespace

void start_bridge(std::shared_ptr<orlith_ui::a11y::Exchange> exchange, std::function<void()> wake) {
    exchange->set_active(false);
    exchange->set_wake(std::move(wake));
    orlith_core::thread::spawn("a11y bridge", [exchange] { run(exchange); }).detach();
}

}  // namespace orlith::a11y
