#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_pdf/page.h"
#include "orlith_ui/backstage/preview_pictures.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/gui/repaint.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::backstage {

// A page of the File view, one byte.
class Page {
public:
    enum Value : std::uint8_t { Home, New, Open, Info, SaveAs, Print, Export, Options };

    constexpr Page(Value value = Home) noexcept : value_(value) {}
    constexpr operator Value() const noexcept { return value_; }

    // As commands spell it: "home", …, "saveAs", …
    std::string_view name() const noexcept;
    // The English heading: "Home", …, "Save As", …
    std::string_view title() const noexcept;
    // A page name, trimmed and with ASCII case ignored; none for any other text.
    static std::optional<Page> parse(std::string_view text) noexcept;

private:
    Value value_;
};

// A file's modification time in seconds since 1970 (with the fraction), or
// none when it could not be read.
struct Modified {
    std::optional<double> seconds;
    bool operator==(const Modified&) const = default;
};

// The times the worker has read, by path; shared with it.
struct RecentTimes {
    std::mutex mutex;
    std::map<std::string, Modified, std::less<>> by_path;
    std::uint64_t version = 0;  // grows with every time the worker stores
};

// Reads one path's modification time; tests put a slow or failing one in its place.
using ReadTime = std::function<Modified(const std::string& path)>;

// The file system's answer: following links, none before 1970 or on any failure.
Modified read_modified(const std::string& path);

// A recent entry's two lines: the file name and its folder.
struct RecentRow {
    std::string name;
    std::string folder;
    bool operator==(const RecentRow&) const = default;
};

// The recent list's bookkeeping for one opening of the File view.
struct RecentFiles {
    std::vector<std::string> asked;  // the recent list the last worker was given
    std::map<std::string, RecentRow, std::less<>> rows;  // worked out once a path, not every frame
    std::shared_ptr<RecentTimes> times = std::make_shared<RecentTimes>();
    ReadTime read = read_modified;
    // The times as the interface last copied them, and the version copied.
    std::map<std::string, Modified, std::less<>> shown_times;
    std::optional<std::uint64_t> shown_version;
};

// The worker's body: reads each path's time into the map, asking for a frame
// after each, then lets the next worker start.
void ask(std::vector<std::string> paths, std::shared_ptr<RecentTimes> times, gui::RepaintHandle repaint,
         ReadTime read);

// True while a time-reading worker runs; at most one runs in the process.
extern std::atomic<bool> ASKING;

// What a print preview was made from. The workbook's identity counts too:
// some changes replace it without an undo entry.
struct PreviewKey {
    std::uint64_t uid = 0;
    std::uint64_t generation = 0;
    const void* book = nullptr;
    bool whole_workbook = false;
    bool fit_to_page = false;
    bool operator==(const PreviewKey&) const = default;
};

// A print preview: the engine's list of the pages (null when it failed) and the
// same pages drawn as they print (none when drawing failed).
struct Preview {
    Preview(nlohmann::json list = nullptr, std::vector<orlith_pdf::Page> drawn = {})
        : list(std::move(list)), drawn(std::move(drawn)) {}
    nlohmann::json list;
    std::vector<orlith_pdf::Page> drawn;
    PreviewPictures pictures;
};

// The Print page's own options, fresh with each opening.
struct PrintOptions {
    std::uint32_t page = 0;
    bool whole_workbook = false;
    bool fit_to_page = false;
    // The last preview and what it was made from.
    std::optional<std::pair<PreviewKey, Preview>> preview;
};

// The File view while it covers the window.
struct Backstage {
    Page page = Page::Home;
    std::string_view save_type = "xlsx";
    std::array<std::string, 6> properties;  // Info's edit buffers: title … description
    RecentFiles recent;
    PrintOptions print;
    // What the last frame drew, for agents.
    std::vector<dialogs::Item> items;
    gui::Rect rect;
    // The navigation column's and the page's, apart so that each draws the same
    // shapes every frame and its storage serves frame after frame.
    gui::Painter nav_painter{gui::Rect{}}, page_painter{gui::Rect{}};

    static Backstage make(Page page) {
        Backstage fresh;
        fresh.page = page;
        return fresh;
    }
};

// Draws the File view for a frame while the controller holds one.
void show(SheetApp& app, gui::Context& ctx);

// The action of the Protect Workbook button, also the ribbon's.
void protect_workbook(SheetApp& app);

}  // namespace orlith_ui::backstage
