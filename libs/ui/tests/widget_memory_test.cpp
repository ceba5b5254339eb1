#include <gtest/gtest.h>

#include <string>

#include "orlith_ui/gui/widget_memory.h"

using orlith_ui::gui::WidgetMemory;

TEST(WidgetMemory, TemporaryEntriesLiveWhileFramesTouchThemKeptOnesUntilRemoved) {
    WidgetMemory memory;
    memory.temp<float>("scroll.extent", 10.0f) = 42.0f;
    memory.kept<std::string>("field.draft") = "=SUM(";
    memory.end_frame();
    ASSERT_NE(memory.find<float>("scroll.extent"), nullptr);
    EXPECT_EQ(*memory.find<float>("scroll.extent"), 42.0f);

    // A frame that does not touch the extent drops it; the draft stays.
    memory.end_frame();
    EXPECT_EQ(memory.find<float>("scroll.extent"), nullptr);
    ASSERT_NE(memory.find<std::string>("field.draft"), nullptr);
    EXPECT_EQ(memory.temp<float>("scroll.extent", 10.0f), 10.0f);

    memory.remove("field.draft");
    EXPECT_EQ(memory.find<std::string>("field.draft"), nullptr);
}

TEST(WidgetMemory, AnEntryReadAsAnotherTypeStartsAgain) {
    WidgetMemory memory;
    memory.kept<int>("cursor") = 3;
    EXPECT_EQ(memory.find<float>("cursor"), nullptr);
    EXPECT_EQ(memory.kept<float>("cursor", 1.5f), 1.5f);
}
