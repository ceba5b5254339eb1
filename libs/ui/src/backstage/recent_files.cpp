/*
 * Shows the recent workbooks as clickable rows and reads their modification times on a background
 * thread, so a slow disk does not hold up drawing. The UI thread starts a worker with its own copy
 * of the paths; the worker stores each time in a shared map under a mutex, raises a version number
 * and asks for a repaint. The list copies that map when the version has moved and draws from the
 * copy. The ASKING flag is shared by all lists and lets one worker run at a time.
 */
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <utility>

#include "backstage/pages.h"
#include "orlith_core/thread.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"
#include "widgets/button_parts.h"

namespace orlith_ui::backstage {

namespace {

constexpr float ROW_HEIGHT = 44, HEADER_HEIGHT = 20, COLUMN_WIDTH = 150, MIN_WIDTH_FOR_COLUMN = 420;
constexpr float RECENT_COLUMN_GAP = 14;

// Lets the next worker start however this one ends.
struct ReleaseAsking {
    ~ReleaseAsking() { ASKING.store(false); }
};

// Wall-clock time, because it is compared with file times, which count from the same epoch.
double now_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

// Starts a worker when the recent list changed since the last one and none runs.
void start_worker(RecentFiles& recent, const std::vector<std::string>& paths, const gui::Context& ctx) {
    // The order matters: an unchanged list returns before touching the flag, and exchange tests
    // and claims it in one step. If another worker is running, `asked` stays as it was, so a later
    // frame tries again.
    if (recent.asked == paths || ASKING.exchange(true)) return;
    // Recorded before the spawn, so a failed spawn is not repeated on every frame.
    recent.asked = paths;
    try {
        // Everything is captured by value, with the times behind a shared pointer, because the
        // detached thread may outlive the list that started it.
        orlith_core::thread::spawn("orlith-recent-files", [paths, times = recent.times, repaint = ctx.repaint_handle(),
                                                            read = recent.read]() mutable {
            ask(std::move(paths), std::move(times), std::move(repaint), std::move(read));
        }).detach();
    } catch (const std::system_error&) {
        ASKING.store(false);  // the times stay unknown until the list changes
    }
}

}  // namespace

// Expects ASKING to be claimed by the caller already, and clears it on return.
void ask(std::vector<std::string> paths, std::shared_ptr<RecentTimes> times, gui::RepaintHandle repaint,
         ReadTime read) {
    const ReleaseAsking release;
    for (const std::string& path : paths) {
        // Reading happens outside the lock, so the UI thread waits at most for a map insert and
        // never for the disk.
        Modified modified = read(path);
        {
            const std::lock_guard lock(times->mutex);
            times->by_path.insert_or_assign(path, modified);
            ++times->version;
        }
        // Asked for after each file, so the times appear one by one.
        repaint.request_repaint();
    }
}

namespace pages {

void recent_list(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests,
                 std::optional<std::size_t> limit) {
    const std::vector<std::string>& recent = app.state.recent;
    if (recent.empty()) {
        blocks::dim(c, c.tr("No recent workbooks yet."));
        return;
    }
    const float width = std::min(c.width, blocks::MAX_WIDTH);
    start_worker(state.recent, recent, c.ctx);
    {
        RecentFiles& r = state.recent;
        const std::lock_guard lock(r.times->mutex);
        // The map is copied only when something was added; the rows then read the copy without
        // holding the lock.
        if (r.shown_version != r.times->version) {
            r.shown_times = r.times->by_path;
            r.shown_version = r.times->version;
        }
    }
    const auto& times = state.recent.shown_times;
    // In a narrow view the names get the full width and the times are left out.
    const bool column = width >= MIN_WIDTH_FOR_COLUMN;
    const auto& t = c.tokens;
    if (column) {
        const gui::Rect header = widgets::detail::reserve({width, HEADER_HEIGHT});
        blocks::left_centred(c, c.tr("Modified"), {header.max.x - COLUMN_WIDTH, (header.min.y + header.max.y) / 2},
                     {"ui", 11.5f}, t.text_muted);
    }
    const double now = now_seconds();
    ImGui::PushID("recent");
    const std::size_t shown = std::min(recent.size(), limit.value_or(recent.size()));
    std::optional<std::string> clicked;
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string& path = recent[i];
        const gui::Rect rect = widgets::detail::reserve({width, ROW_HEIGHT});
        // The ID comes from the path and not the row number, so a row keeps its identity when the
        // list is reordered.
        const widgets::Response response =
            widgets::detail::sense(rect, ImGui::GetID(path.data(), path.data() + path.size()));
        if (response.hovered) {
            c.painter.rect(rect, t.hover, std::nullopt, 1, widgets::detail::rounded(4));
            ImGui::SetTooltip("%s", path.c_str());
        }
        const float centre_y = (rect.min.y + rect.max.y) / 2;
        icons::paint(c.painter, widgets::detail::square({rect.min.x + 20, centre_y}, 20), icons::Icon::Book, t.text);
        // Name and folder are worked out once per path and kept, not split again every frame.
        auto known = state.recent.rows.find(path);
        if (known == state.recent.rows.end()) known = state.recent.rows.emplace(path, recent_row(path)).first;
        const RecentRow& row = known->second;
        const gui::Rect outer_clip = c.painter.clip();
        gui::Rect clip = rect;
        // Keeps long names out of the time column: in a row 600 wide, text is cut at 600 - 150 -
        // 14 = 436.
        if (column) clip.max.x = rect.max.x - COLUMN_WIDTH - RECENT_COLUMN_GAP;
        // set_clip replaces the clip in force, so the row's clip is first cut down to it;
        // otherwise rows could paint outside the page's visible area.
        clip.min = {std::max(clip.min.x, outer_clip.min.x), std::max(clip.min.y, outer_clip.min.y)};
        clip.max = {std::min(clip.max.x, outer_clip.max.x), std::min(clip.max.y, outer_clip.max.y)};
        c.painter.set_clip(clip);
        blocks::left_centred(c, row.name, {rect.min.x + 42, centre_y - 8}, {"ui", 13.5f}, t.text);
        blocks::left_centred(c, row.folder, {rect.min.x + 42, centre_y + 9}, {"ui", 11.5f}, t.text_muted);
        c.painter.set_clip(outer_clip);
        if (column) {
            const auto found = times.find(path);
            // A path not in the map has not been read yet and shows nothing, whereas an entry
            // without seconds was tried and shows "Not available".
            if (found != times.end()) {
                const gui::Vec2 at{rect.max.x - COLUMN_WIDTH, centre_y};
                const std::string when = found->second.seconds
                                             ? relative_text(c.language, now - *found->second.seconds)
                                             : std::string(c.tr("Not available"));
                blocks::left_centred(c, when, at, {"ui", 12}, found->second.seconds ? t.text_muted : t.text_faint);
                c.note("label", when, {{at.x, rect.min.y}, {rect.max.x, rect.max.y}});
            }
        }
        c.note("button", row.name, rect);
        // Only remembered here: opening may change the list this loop is walking, so it waits
        // until the loop is done.
        if (response.clicked) clicked = path;
    }
    ImGui::PopID();
    if (!clicked) return;
    // The list may change under the open: the path is a copy.
    app.open_path(*clicked);
    // The view closes only if the clicked file is now the active document, so a failed open leaves
    // the list in place.
    const auto* doc = app.session.active_doc();
    if (doc != nullptr && doc->path && doc->path->string() == *clicked) requests.close = true;
}

}  // namespace pages

}  // namespace orlith_ui::backstage
