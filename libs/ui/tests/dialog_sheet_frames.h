#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "dialog_frames.h"

// The dialog window over cells and a selection given first, with the dialog
// opened by kind and its items clicked by label.
class DialogSheetWindow : public DialogWindow {
protected:
    void cells(std::initializer_list<std::pair<const char*, const char*>> inputs) {
        for (const auto& [cell, input] : inputs)
            ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}})) << cell;
    }
    void select(const char* range) { ASSERT_TRUE(app.session.run("selection.set", {{"range", range}})) << range; }

    void open(const char* kind, const nlohmann::json& argument) {
        app.open_dialog(kind, argument);
        ASSERT_TRUE(app.dialog) << (app.message ? app.message->second : "no message");
        settle();
        routes = nlohmann::json::array();
    }

    const orlith_ui::dialogs::Item* item(std::string_view label, std::size_t nth = 0) const {
        std::size_t seen = 0;
        for (const auto& i : app.dialog->items)
            if (i.label == label && seen++ == nth) return &i;
        return nullptr;
    }

    // Presses and releases at the centre of the nth item of that label, `times` over.
    void click_nth(std::string_view label, std::size_t nth, int times = 1) {
        ASSERT_TRUE(app.dialog);
        const auto* found = item(label, nth);
        ASSERT_NE(found, nullptr) << label << " " << nth;
        const float x = (found->rect.min.x + found->rect.max.x) / 2, y = (found->rect.min.y + found->rect.max.y) / 2;
        namespace event = orlith_ui::gui::event;
        for (int i = 0; i < times; ++i) {
            pointer(x, y, true);
            dialog_frame({event::Button{x, y, orlith_ui::gui::PointerButton::Primary, true, {}}});
            pointer(x, y, false);
            dialog_frame({event::Button{x, y, orlith_ui::gui::PointerButton::Primary, false, {}}});
        }
        // The click's frame drew the items before it acted; the window refits after.
        if (app.dialog) settle();
    }
};
