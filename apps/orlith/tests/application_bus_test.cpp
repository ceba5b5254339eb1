#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "e2e/display.h"
#include "private_bus.h"
#include "temp_dir.h"
#include "scoped_environment.h"
#include "system_events/application_bus.h"
#include "system_events/file_uri.h"

namespace se = orlith::system_events;

namespace {

constexpr const char* TEST_ID = "org.plenara.ZararaTest";

std::vector<std::string> opened(const std::vector<se::Event>& events) {
    std::vector<std::string> paths;
    for (const auto& event : events)
        if (const auto* open = std::get_if<se::OpenDocuments>(&event))
            paths.insert(paths.end(), open->paths.begin(), open->paths.end());
    return paths;
}

}  // namespace

TEST(FileUri, LocalPathsOnlyWithTheirEscapesDecoded) {
    struct Case {
        const char* uri;
        const char* path;  // null: not a local file
    };
    static constexpr Case cases[] = {
        {"file:///home/u/a.xlsx", "/home/u/a.xlsx"},
        {"FILE:///a.csv", "/a.csv"},
        {"file://localhost/a%20b/%C3%BC.xlsx", "/a b/\xC3\xBC.xlsx"},
        {"file:///100%25.csv", "/100%.csv"},
        {"file://server/share/a.xlsx", nullptr},
        {"https://example.com/a.xlsx", nullptr},
        {"file:a.xlsx", nullptr},
        {"file:///a.xlsx#sheet", nullptr},
        {"file:///a.xlsx?x", nullptr},
        {"file:///a%00b.xlsx", nullptr},
        {"file:///a%2", nullptr},
        {"file:///a%zz", nullptr},
    };
    for (const auto& c : cases) {
        const auto path = se::local_path_of_uri(c.uri);
        if (c.path == nullptr)
            EXPECT_FALSE(path) << c.uri;
        else
            EXPECT_EQ(path.value_or("(none)"), c.path) << c.uri;
    }
    for (const char* path : {"/a b/\xC3\xBC.xlsx", "/x/100%#?.csv", "/plain-name_1.~"})
        EXPECT_EQ(se::local_path_of_uri(se::file_uri_of_path(path)), path);
}

TEST(ApplicationBus, ALaterLaunchHandsItsDocumentsToTheFirstInOrder) {
    orlith_test::PrivateBus bus;
    ORLITH_E2E_NEEDS(!bus.address().empty(), "dbus-daemon did not start (Debian dbus)");
    orlith_test::Environment env;
    env.set("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());

    auto first = se::ApplicationBus::claim(TEST_ID);
    ASSERT_TRUE(first.owns_name());
    auto events = std::make_shared<se::Events>();
    std::thread served = se::ApplicationBus::serve(std::move(first), events);
    ASSERT_TRUE(served.joinable());

    auto second = se::ApplicationBus::claim(TEST_ID);
    ASSERT_TRUE(second.another_owns_name());
    EXPECT_FALSE(second.owns_name());
    ASSERT_TRUE(second.hand_over({"/d/a b.xlsx", "/d/\xC3\xBC.csv"}));
    ASSERT_TRUE(second.hand_over({}));
    auto taken = events->take();
    EXPECT_EQ(opened(taken), (std::vector<std::string>{"/d/a b.xlsx", "/d/\xC3\xBC.csv"}));
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<se::Activate>(taken[1]));

    // What a file manager sends: local files are opened, escaped or as written when
    // only that names a file; every other URI is refused, as given.
    TempDir dir;
    const std::string written = (dir.path() / "100% #1.csv").string(), spaced = (dir.path() / "a b.csv").string();
    std::ofstream(written) << "1\n";
    std::ofstream(spaced) << "1\n";
    const std::string written_uri = "file://" + written, escaped_uri = se::file_uri_of_path(spaced);
    sd_bus* caller = nullptr;
    ASSERT_GE(sd_bus_open_user(&caller), 0);
    const std::string path = se::application_object_path(TEST_ID);
    EXPECT_EQ(path, "/org/plenara/ZararaTest");
    sd_bus_error error = SD_BUS_ERROR_NULL;
    EXPECT_GE(sd_bus_call_method(caller, TEST_ID, path.c_str(), "org.freedesktop.Application", "Open", &error,
                                 nullptr, "asa{sv}", 6, "https://example.com/x.xlsx", "file:///d/c.xlsx",
                                 "file://elsewhere/d/e.xlsx", "smb://server/share/f.xlsx", written_uri.c_str(),
                                 escaped_uri.c_str(), 0),
              0);
    taken = events->take();
    EXPECT_EQ(opened(taken), (std::vector<std::string>{"/d/c.xlsx", written, spaced}));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(std::get<se::OpenDocuments>(taken[0]).refused,
              (std::vector<std::string>{"https://example.com/x.xlsx", "file://elsewhere/d/e.xlsx",
                                        "smb://server/share/f.xlsx"}));
    EXPECT_LT(sd_bus_call_method(caller, TEST_ID, path.c_str(), "org.freedesktop.Application", "ActivateAction",
                                 &error, nullptr, "sava{sv}", "new", 0, 0),
              0);
    EXPECT_TRUE(sd_bus_error_has_name(&error, SD_BUS_ERROR_INVALID_ARGS)) << error.name;
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(caller);

    // The serving thread ends when its bus goes away.
    bus.stop();
    served.join();
}

TEST(ApplicationBus, WithoutASessionBusALaunchOwnsNothingAndHandsNothingOver) {
    orlith_test::Environment env;
    env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orlith-bus");
    auto alone = se::ApplicationBus::claim(TEST_ID);
    EXPECT_FALSE(alone.owns_name());
    EXPECT_FALSE(alone.another_owns_name());
    EXPECT_FALSE(alone.hand_over({"/d/a.xlsx"}));
    EXPECT_FALSE(se::ApplicationBus::serve(std::move(alone), std::make_shared<se::Events>()).joinable());
}
