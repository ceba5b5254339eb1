#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "system_events/events.h"

struct sd_bus;

namespace orlith::system_events {

// A launch's hold on the desktop session bus under the application id: the
// first instance owns the name and serves org.freedesktop.Application, a later
// one hands its documents to it. Without a session bus it holds nothing.
class ApplicationBus {
public:
    // Connects to the session bus and tries to own `id` (a reverse-DNS name).
    static ApplicationBus claim(std::string id);

    ApplicationBus(ApplicationBus&& other) noexcept;
    ApplicationBus& operator=(ApplicationBus&&) = delete;
    ~ApplicationBus();

    bool owns_name() const { return owner_; }
    // Connected, and another instance owns the name.
    bool another_owns_name() const { return bus_ != nullptr && !owner_; }

    // Asks the owner to open `absolute_paths` in order, or to come to the front
    // when there are none; false when it did not answer in time.
    bool hand_over(const std::vector<std::string>& absolute_paths);

    // Answers the bus's requests on the returned thread until the bus
    // closes, queueing them in `events` for the window's next frame. Only an
    // owner serves (an empty thread otherwise, the connection let go).
    static std::thread serve(ApplicationBus bus, std::shared_ptr<Events> events);

private:
    ApplicationBus(sd_bus* bus, std::string id, bool owner) : bus_(bus), id_(std::move(id)), owner_(owner) {}

    sd_bus* bus_ = nullptr;
    std::string id_;
    bool owner_ = false;
};

// The object path of an application id, as desktops derive it: "org.a.B" is "/org/a/B".
std::string application_object_path(const std::string& id);

}  // namespace orlith::system_events
