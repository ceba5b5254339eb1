#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

std::vector<std::string> SheetApp::used_fonts() const {
    std::vector<std::string> names;
    const auto* doc = session.active_doc();
    if (doc == nullptr) return names;
    const auto& book = *doc->wb;
    for (const auto& style : book.styles.styles()) names.emplace_back(style.font.name.view());
    names.emplace_back(book.theme.major_font.view());
    names.emplace_back(book.theme.minor_font.view());
    for (const auto& sheet : book.sheets)
        for (const auto& shape : sheet->shapes)
            if (shape.format.font) names.push_back(*shape.format.font);
    return names;
}

}  // namespace orlith_ui
