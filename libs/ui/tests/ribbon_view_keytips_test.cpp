#include <string>
#include <vector>

#include "ribbon_frames.h"

using nlohmann::json;
using orlith_ui::gui::Key;

// Key-tip sequences typed into whole frames reach the View and Page Layout controls.
class ViewKeyTips : public RibbonFrames {
protected:
    ViewKeyTips() {
        headless_io(ImVec2(1600, 800));
        watch_routes();
        frame();
    }
    static Event key(Key k, bool pressed) { return orlith_ui::gui::event::KeyEvent{k, pressed, false, {}, {}}; }
    void type(Key k, const char* letter) {
        frame({key(k, true), orlith_ui::gui::event::Text{letter}, key(k, false)});
        frame();  // a focus request is taken by the next drawn body
    }
    void sequence(std::vector<std::pair<Key, const char*>> letters) {
        frame({key(Key::F10, true), key(Key::F10, false)});
        for (const auto& [k, letter] : letters) type(k, letter);
        frame();
    }
};

TEST_F(ViewKeyTips, SequencesRunTheirCommandsAndDialogs) {
    const struct {
        std::vector<std::pair<Key, const char*>> letters;
        Route route;
    } cases[] = {
        {{{Key::W, "w"}, {Key::J, "j"}}, {"run_command", "view.zoom", {{"percent", 100}}}},
        {{{Key::W, "w"}, {Key::Q, "q"}}, {"open_dialog", "zoom", json::object()}},
        {{{Key::P, "p"}, {Key::S, "s"}, {Key::P, "p"}}, {"open_dialog", "pageSetup", json::object()}},
        {{{Key::W, "w"}, {Key::V, "v"}, {Key::G, "g"}}, {"run_command", "view.gridlines", json::object()}},
    };
    for (const auto& c : cases) {
        routes.clear();
        sequence(c.letters);
        ASSERT_FALSE(routes.empty()) << c.route.id;
        EXPECT_EQ(routes.back(), c.route) << c.route.id << " after switching to its tab";
        app.dialog.reset();
        app.message.reset();
        for (int i = 0; i < 3; ++i) frame();
    }
}
