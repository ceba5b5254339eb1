#include <algorithm>
#include <vector>

#include "orlith_model/sheet/geometry.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

using orlith_model::sheet::Sheet;

const Sheet* active_sheet(const orlith_engine::Session& session) {
    const auto* doc = session.active_doc();
    if (doc == nullptr) return nullptr;
    auto index = doc->wb->active_sheet_index();
    return index ? doc->wb->sheet(*index) : nullptr;
}

std::pair<std::uint32_t, std::uint32_t> frozen(const Sheet& sheet) {
    return sheet.freeze.value_or(std::pair<std::uint32_t, std::uint32_t>{0, 0});
}

std::uint32_t clamp_line(std::uint32_t line, std::uint32_t count) { return std::min(line, count - 1); }

}  // namespace

SheetView SheetApp::saved_view() const {
    const Sheet* sheet = active_sheet(session);
    if (sheet == nullptr || sheet->view != orlith_model::sheet::SheetViewMode::Normal) return {};
    auto [rows, cols] = frozen(*sheet);
    rows = clamp_line(rows, orlith_model::sheet::ROW_COUNT);
    cols = clamp_line(cols, orlith_model::sheet::COL_COUNT);
    auto top = clamp_line(std::max(sheet->view_top_left.row, rows), orlith_model::sheet::ROW_COUNT);
    auto left = clamp_line(std::max(sheet->view_top_left.col, cols), orlith_model::sheet::COL_COUNT);
    double y = sheet->row_top(top) - sheet->row_top(rows);
    double x = sheet->col_left(left) - sheet->col_left(cols);
    return SheetView{static_cast<float>(std::max(x, 0.0)), static_cast<float>(std::max(y, 0.0))};
}

SheetView SheetApp::view() const {
    const auto* doc = session.active_doc();
    if (doc != nullptr) {
        auto it = views.find({doc->uid, static_cast<std::uint32_t>(doc->wb->active_sheet)});
        if (it != views.end()) return it->second;
    }
    return saved_view();
}

SheetView* SheetApp::view_mut() {
    const auto* doc = session.active_doc();
    if (doc == nullptr) return nullptr;
    SheetView saved = saved_view();
    auto key = std::pair{doc->uid, static_cast<std::uint32_t>(doc->wb->active_sheet)};
    return &views.try_emplace(key, saved).first->second;
}

void SheetApp::store_view_state() {
    auto* doc = session.active_doc();
    if (doc == nullptr) return;
    // Reused between calls, so a save with nothing scrolled allocates nothing.
    thread_local std::vector<orlith_engine::SheetView> stored;
    stored.clear();
    const auto& book = *doc->wb;
    for (auto it = views.lower_bound({doc->uid, 0}); it != views.end() && it->first.first == doc->uid; ++it) {
        std::uint32_t index = it->first.second;
        const Sheet* sheet = book.sheet(index);
        if (sheet == nullptr || sheet->view != orlith_model::sheet::SheetViewMode::Normal) continue;
        auto [rows, cols] = frozen(*sheet);
        rows = clamp_line(rows, orlith_model::sheet::ROW_COUNT);
        cols = clamp_line(cols, orlith_model::sheet::COL_COUNT);
        // The 0.01 keeps an offset on a line boundary on that line, not the one before.
        double y = sheet->row_top(rows) + std::max(static_cast<double>(it->second.scroll_y), 0.0) + 0.01;
        double x = sheet->col_left(cols) + std::max(static_cast<double>(it->second.scroll_x), 0.0) + 0.01;
        auto row = orlith_model::sheet::line_at(*sheet->rows, orlith_model::sheet::ROW_COUNT, y,
                                                sheet->default_row_height);
        auto col = orlith_model::sheet::line_at(*sheet->cols, orlith_model::sheet::COL_COUNT, x,
                                                sheet->default_col_width);
        stored.push_back({index, {row, col}});
    }
    doc->store_view(stored);
}

}  // namespace orlith_ui
