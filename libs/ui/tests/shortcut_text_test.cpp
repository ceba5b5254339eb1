/*
 * Runs each sample label through shortcut_text with the Mac flag off and on and compares both
 * spellings. Inputs written in symbols, in words or in a mix must all convert, and text without a
 * shortcut must pass through unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_ui/widgets/shortcut_text.h"

namespace {

using orlith_ui::widgets::shortcut_text;

TEST(ShortcutText, WritesHintsInThePlatformsNotation) {
    const struct {
        const char* text;
        const char* elsewhere;
        const char* mac;
    } cases[] = {
        {"Bold (\u2318B)", "Bold (Ctrl+B)", "Bold (\u2318B)"},
        {"Search commands (\u2318\u21e7Space)", "Search commands (Ctrl+Shift+Space)",
         "Search commands (\u2318\u21e7Space)"},
        {"Insert Function (\u21e7F3)", "Insert Function (Shift+F3)", "Insert Function (\u21e7F3)"},
        {"Cmd+Shift+S", "Ctrl+Shift+S", "\u2318\u21e7S"},
        {"Ctrl+Shift+8", "Ctrl+Shift+8", "\u2303\u21e78"},
        {"Option+\u2318R", "Alt+Ctrl+R", "\u2325\u2318R"},
        {"Negrita (\u2318B)", "Negrita (Ctrl+B)", "Negrita (\u2318B)"},
        {"Zoom to 100%", "Zoom to 100%", "Zoom to 100%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortcut_text(c.text, false), c.elsewhere) << c.text;
        EXPECT_EQ(shortcut_text(c.text, true), c.mac) << c.text;
    }
    // With the flag left out, the call must give the non-Mac form, so this check depends on the
    // platform built for.
    EXPECT_EQ(shortcut_text("Bold (\u2318B)"), "Bold (Ctrl+B)") << "this application's platform";
}

}  // namespace
