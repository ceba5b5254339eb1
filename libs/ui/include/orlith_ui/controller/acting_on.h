#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orlith_ui {

struct SheetApp;

namespace controller {

// The uid of the active document, none without one.
std::optional<std::uint64_t> active_uid(const SheetApp& app);
// Where the open document of that uid stands, none once it is closed.
std::optional<std::size_t> index_of(const SheetApp& app, std::uint64_t uid);

// While it lives, the workbook a command was started in (by uid) is the active one,
// so the command's work, its previews and anything it opens meet that workbook
// whatever became active since; the workbook active before comes back after,
// unless the work itself made another active (it opened, closed or switched one).
// Without a uid nothing changes. When that workbook was closed no workbook is
// active meanwhile and nothing may act: `closed` says so, and the message for the
// user is CLOSED_MEANWHILE.
class ActingOn {
public:
    ActingOn(SheetApp& app, std::optional<std::uint64_t> uid);
    ~ActingOn();
    ActingOn(const ActingOn&) = delete;
    ActingOn& operator=(const ActingOn&) = delete;

    bool closed() const noexcept { return closed_; }

private:
    SheetApp& app_;
    std::optional<std::uint64_t> bound_, was_;
    bool closed_ = false;
};

inline constexpr const char* CLOSED_MEANWHILE =
    "The workbook this was started in has been closed, so nothing was changed.";

}  // namespace controller
}  // namespace orlith_ui
