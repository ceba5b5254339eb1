#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "orlith_ui/icons/icon.h"

namespace {

using orlith_ui::icons::Icon;
namespace icons = orlith_ui::icons;

// The engine stores an icon shape's name as given and the grid draws it by
// that name: every name the grid knows survives insertion, and the name an
// icon gets by default is one of them.
TEST(IconShapes, InsertedNamesAreTheGridsIconNames) {
    orlith_engine::Session session;
    session.new_workbook();
    ASSERT_EQ(icons::named().size(), 30u);
    for (const auto& entry : icons::named())
        ASSERT_TRUE(session.execute("insert.icons", {{"name", std::string(entry.name)}})) << entry.name;
    ASSERT_TRUE(session.execute("insert.icons", nlohmann::json::object()));

    const auto& shapes = session.active_doc()->wb->sheet(0)->shapes;
    ASSERT_EQ(shapes.size(), 31u);
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(icons::by_name(shapes[i].text), icons::named()[i].icon) << i;
    EXPECT_EQ(icons::by_name(shapes[30].text), Icon::Check);
}

}  // namespace
