#pragma once

#include <gtest/gtest.h>

#include "orlith_ui/sheet_app.h"

// A controller over a real engine session holding one new workbook.
class Controller : public ::testing::Test {
protected:
    Controller() : app(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app.session.new_workbook();
    }

    orlith_engine::DocState& doc() { return *app.session.active_doc(); }
    // The active sheet for change; the document stays unedited.
    orlith_model::sheet::Sheet& sheet() {
        auto& book = doc().wb.make_mut();
        auto* sheet = book.sheet_mut(book.active_sheet);
        doc().saved = doc().wb;
        return *sheet;
    }

    orlith_ui::SheetApp app;
};
