#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_ui::gui {
struct Surface;
}  // namespace orlith_ui::gui
namespace orlith_ui::dialogs {
struct Item;
}  // namespace orlith_ui::dialogs

// Who and what wrote the application: the About dialog's Contributors and Models pages.
namespace orlith_ui::credits {

struct Contributor {
    std::string username;
    std::string first_commit;  // ISO 8601 time stamp, may be empty
    std::string last_commit;
    std::optional<std::string> display_name;
    std::optional<std::string> real_name;
    std::uint64_t merged_prs = 0;
    std::uint64_t commits = 0;
    std::uint64_t lines_added = 0;
    std::uint64_t lines_deleted = 0;
    std::uint64_t assets_added = 0;
    std::uint64_t assets_removed = 0;

    // The hover text of the contributor's name.
    std::string summary() const;
};

struct ModelCredit {
    std::string company;
    std::string model;
    std::string version;  // may be empty
    std::uint64_t commits = 0;
    std::uint64_t lines_added = 0;
    std::uint64_t lines_deleted = 0;
};

// What the pages show. An empty address is never linked.
struct Data {
    std::vector<Contributor> contributors;
    std::vector<ModelCredit> models;
    std::uint64_t total_commits = 0;         // the project's
    std::uint64_t models_total_commits = 0;  // the models' together
    std::string_view site;                   // the product's web page
    std::string_view support;                // its issue tracker
    std::string_view profile_base;           // a contributor's profile page is this and the username
};

// The data built into this copy.
const Data& built_in();

enum class NameMode : std::uint8_t { Username = 0, DisplayName = 1, RealName = 2 };

// The Contributors page's settings; they outlive the dialog for the run.
struct View {
    bool ascending = true;
    bool table = false;  // false: the wrapped "Grab bag" list
    NameMode name_mode = NameMode::Username;
    std::uint8_t sort = 8;  // first commit
};

// The widget-memory id of the kept `View`.
inline constexpr std::string_view VIEW_ID = "credits_view";

inline constexpr std::size_t KEY_COUNT = 10;

struct SortKey {
    std::string_view name;    // in the Sort list and the column's hover text
    std::string_view column;  // the table's column caption
};
extern const std::array<SortKey, KEY_COUNT> SORT_KEYS;

// The name shown for the mode: "@" and the username when the chosen name is absent.
std::string shown_name(const Contributor& c, NameMode mode);

// The ascending order of two records by one key.
std::weak_ordering compare(const Contributor& a, const Contributor& b, NameMode mode, std::uint8_t key);

// The records in display order: by the key (reversed when descending), then by
// shown name ascending and username bytes ascending in both directions.
std::vector<const Contributor*> sorted(std::span<const Contributor> list, NameMode mode, std::uint8_t key,
                                       bool ascending);

// A key chosen from the list or a header: names and dates start ascending, numbers descending.
void choose_key(View& view, std::uint8_t key);
// A click on a column header: the current column flips, another is chosen.
void click_header(View& view, std::uint8_t key);

// 1234567 → "1,234,567".
std::string group(std::uint64_t n);
// "+" or "−" (U+2212) and the grouped magnitude, at most 2^64 − 1.
std::string signed_text(__int128 v);
// The date part of a time stamp; "—" for none.
std::string date_cell(std::string_view stamp);
// A model's share of all commits, with one decimal: "25.0%".
std::string share(std::uint64_t commits, const Data& data);
// An address without its scheme, as a link's text.
std::string_view without_scheme(std::string_view address);

// The pages, with their widgets noted for agents. The Contributors page sorts
// again only when the view or the list's address or length changes, so a
// list is never changed in place between frames.
void contributors_ui(gui::Surface ui, const Data& data, std::vector<dialogs::Item>& items);
void models_ui(gui::Surface ui, const Data& data, std::vector<dialogs::Item>& items);
// The table layout's header and rows; the header changes the view.
void table(gui::Surface ui, std::span<const Contributor* const> rows, const Data& data, View& view,
           std::vector<dialogs::Item>& items);

}  // namespace orlith_ui::credits
