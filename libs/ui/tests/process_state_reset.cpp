#include <gtest/gtest.h>

#include "orlith_ui/fonts.h"
#include "orlith_ui/i18n/language.h"

namespace {

// Which font names are bound and which language the interface speaks are
// process-wide, and every test that builds a font set or draws a frame sets them;
// each test starts from the defaults, whatever ran before it in the binary.
class ProcessStateReset : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        orlith_ui::fonts::set_bound({});
        orlith_ui::i18n::set_current(orlith_ui::i18n::Language::English);
    }
};

const bool process_state_reset_installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return true;
}();

}  // namespace
