#include <gtest/gtest.h>

#include "orlith_ui/fonts.h"

namespace {

// Which font names are bound is process-wide, and every test that builds a font
// set or draws a frame binds some; each test starts with none bound, whatever ran
// before it in the binary.
class FontBindingsReset : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { orlith_ui::fonts::set_bound({}); }
};

const bool font_bindings_reset_installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FontBindingsReset);
    return true;
}();

}  // namespace
